#pragma once

#include "platform/ProgramFolder.h"

#include <QGroupBox>
#include <QPointer>
#include <QString>

#include <cstdint>

class ImageControl;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// One team's panel: its controls come from the layout file "edit.dat" the
// first time it is built, and its values from the team's file.
class TeamPanel : public QGroupBox
{
    Q_OBJECT

public:
    // fileName is the team file's bare name in the program folder.
    TeamPanel(const ProgramFolder &folder, const QString &fileName, QWidget *parent = nullptr);
    ~TeamPanel() override;

    QString fileName() const { return m_fileName; }
    // The team's file was renamed: the panel now saves to the new name.
    void setFileName(const QString &fileName);
    bool isBuilt() const { return m_built; }
    // Builds the panel the first time it is called; later calls do nothing,
    // also after a build that failed partway.
    void build();

    // Writes the team's file and confirms with a message. The file is
    // replaced only once it is written whole; a failure leaves the old file
    // as it was and shows no confirmation. A panel whose build did not finish
    // lacks part of what the file holds, so it refuses to save.
    void save();
    void saveTo(const QString &fileName);

    // True when the user changed the panel's values since it was built or
    // last saved.
    bool isModified() const { return m_modified; }

    // The built controls: check box n and edit n of the layout, the memo and
    // the image; null where the layout has none.
    QCheckBox *checkBox(int n) const;
    QLineEdit *edit(int n) const;
    QPlainTextEdit *memo() const;
    ImageControl *image() const;
    // The control in each slot, one slot per layout record; null for an empty slot.
    QList<QWidget *> slotControls() const;
    QString pictureFile() const { return m_pictureFile; }

    static inline const QString pictureFilter = QStringLiteral("Bitmaps|*.BMP|All Images|*.BMP;*.GIF;*.JPG");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <typename Control>
    Control *controlIn(qsizetype slot) const;
    void place(QWidget *control, const QRect &bounds);
    void readTeamFile();
    void showPicture();
    void choosePicture();
    // Right-click marking: a right click marks a check box (ticked and bold)
    // or, on a marked one, clears it.
    void toggleMark(QCheckBox *box);
    void markModified() { m_modified = true; }

    ProgramFolder m_folder;
    QString m_fileName;
    bool m_built = false;
    // True once a build has finished.
    bool m_complete = false;
    bool m_modified = false;
    QList<QPointer<QWidget>> m_slots;
    // Slot numbers, one byte each as the format allows.
    QList<std::uint8_t> m_checkBoxSlots;
    QList<std::uint8_t> m_editSlots;
    std::uint8_t m_memoSlot = 0;
    std::uint8_t m_imageSlot = 0;
    // As the file holds it: a relative name means the program folder.
    QString m_pictureFile;
    // Lines of the file the layout has no control for, written back unchanged.
    QStringList m_keptLines;
};
