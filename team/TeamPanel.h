#pragma once

#include "team/TeamDocument.h"

#include <QGroupBox>
#include <QList>
#include <QString>
#include <QStringList>

class ImageControl;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// One team's panel: its controls come from the layout file "edit.dat" the
// first time it is built, its values from the team's document, to which it
// hands them back to save. Shown unchanged, it shows the file anew whenever
// the store writes it.
class TeamPanel : public QGroupBox
{
    Q_OBJECT

public:
    TeamPanel(TeamStore &store, const QString &teamName, QWidget *parent = nullptr);
    ~TeamPanel() override;

    QString teamName() const { return m_document.teamName(); }
    // The team was renamed: the panel now saves to the new name's file.
    void setTeamName(const QString &teamName);
    // Builds the panel the first time it is called; later calls do nothing,
    // also after a build that failed partway.
    void build();

    // Writes the team's file and confirms with a message. The file is
    // replaced only once it is written whole; a failure leaves the old file
    // as it was and shows no confirmation. A panel whose build did not finish
    // lacks part of what the file holds, so it refuses to save. When the file
    // has changed since the panel read or wrote it (another window or program
    // wrote it, made it or removed it), it asks before replacing it; false
    // when the user keeps the file as it is, the panel's changes unsaved.
    bool save();
    // What the team's file held when the panel read it or last wrote it.
    const TeamFileState &fileState() const { return m_document.fileState(); }
    // The bytes of the pictures the panel's images hold.
    qint64 pictureBytes() const;

    // Shows the team's file again as it now stands, as a panel built now
    // would; the caller makes sure no change of the user's is lost. A panel
    // whose build did not finish is left as it is.
    void reload();

    // True when the user changed the panel's values since it was built or
    // last saved.
    bool isModified() const { return m_document.isModified(); }

    // Every kind of picture the panel shows first, so a folder of photos is not
    // shown empty; then the old program's entries.
    static inline const QString pictureFilter =
        QStringLiteral("Pictures|*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.ico|Bitmaps|*.BMP|All Images|*.BMP;*.GIF;*.JPG");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControl(const LayoutRecord &control);
    // Shows the document's record; gives the pictures that could not be shown.
    QStringList showRecord();
    // The values the controls show now.
    TeamRecord shownRecord() const;
    // Shows a picture file in the image, or none for an empty name. One that
    // cannot be shown leaves the image grey and is named in failures; false,
    // naming nothing, when its file is not there.
    bool showPicture(ImageControl &image, const QString &picture, QStringList &failures) const;
    // One message for the build, naming each picture's file.
    void reportPictureFailures(const QStringList &failures);
    // A picture chosen from elsewhere is copied into the program folder at
    // once, and the record names the copy; one that cannot be shown is not taken.
    void choosePicture();
    // Marking, by a right click or Shift+Space: marks a check box (ticked and
    // bold) or, on a marked one, clears it.
    void toggleMark(QCheckBox *box);
    void markModified() { m_document.setModified(true); }

    // What the file held, as last read or saved; the controls show its values.
    TeamDocument m_document;
    bool m_built = false;
    QList<QCheckBox *> m_checkBoxes;
    QList<QLineEdit *> m_edits;
    // In slot order; the last of each is the one the record's notes and picture go to.
    QList<QPlainTextEdit *> m_memos;
    QList<ImageControl *> m_images;
};
