#pragma once

#include "platform/ProgramFolder.h"
#include "records/Layout.h"
#include "records/TeamRecord.h"

#include <QGroupBox>
#include <QList>
#include <QString>

class ImageControl;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// One team's panel: its controls come from the layout file "edit.dat" the
// first time it is built, its values from the team's record, and it saves
// them back to the team's file.
class TeamPanel : public QGroupBox
{
    Q_OBJECT

public:
    TeamPanel(const ProgramFolder &folder, const QString &teamName, QWidget *parent = nullptr);
    ~TeamPanel() override;

    QString teamName() const { return m_teamName; }
    // The team was renamed: the panel now saves to the new name's file.
    void setTeamName(const QString &teamName);
    // Builds the panel the first time it is called; later calls do nothing,
    // also after a build that failed partway.
    void build();

    // Writes the team's file and confirms with a message. The file is
    // replaced only once it is written whole; a failure leaves the old file
    // as it was and shows no confirmation. A panel whose build did not finish
    // lacks part of what the file holds, so it refuses to save.
    void save();

    // True when the user changed the panel's values since it was built or
    // last saved.
    bool isModified() const { return m_modified; }

    static inline const QString pictureFilter = QStringLiteral("Bitmaps|*.BMP|All Images|*.BMP;*.GIF;*.JPG");

signals:
    // The team's file was written.
    void saved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControl(const LayoutRecord &control);
    void showRecord();
    // The values the controls show now.
    TeamRecord shownRecord() const;
    void showPicture(ImageControl *image, const QString &pictureFile);
    void choosePicture();
    // Right-click marking: a right click marks a check box (ticked and bold)
    // or, on a marked one, clears it.
    void toggleMark(QCheckBox *box);
    void markModified() { m_modified = true; }

    ProgramFolder m_folder;
    QString m_teamName;
    bool m_built = false;
    // True once a build has finished.
    bool m_complete = false;
    bool m_modified = false;
    Layout m_layout;
    QString m_defaultPicture;
    // What the file held, as last read or saved; the controls show its values.
    TeamRecord m_record;
    QList<QCheckBox *> m_checkBoxes;
    QList<QLineEdit *> m_edits;
    // In slot order; the last of each is the one the record's notes and picture go to.
    QList<QPlainTextEdit *> m_memos;
    QList<ImageControl *> m_images;
};
