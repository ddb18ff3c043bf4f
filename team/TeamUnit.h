#pragma once

#include "Checked.h"
#include "Dialogs.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class ImageControl;
class PanelEvents;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

// The panel's picture-open dialog, shown through the program's dialogs.
struct PictureOpenDialog
{
    QString Filter = QStringLiteral("Bitmaps|*.BMP|All Images|*.BMP;*.GIF;*.JPG");

    // The full path of the chosen file; nothing on Cancel.
    std::optional<QString> Execute() const { return dialogs().openPicture(Filter); }
};

// The record behind one team panel: builds the panel's controls from the
// layout file "edit.dat", fills them from the team data file and saves them.
class tTeam
{
public:
    explicit tTeam(const QString &fileName);
    ~tTeam();
    // The panel's controls call back into the record it was built for.
    Q_DISABLE_COPY_MOVE(tTeam)

    QString FileName;
    // One slot per layout record, in layout order; an empty slot holds null.
    GrowList<QPointer<QWidget>> Controls;
    bool LayoutPending = true;
    GrowList<std::uint8_t> CheckBoxes;
    GrowList<std::uint8_t> Edits;
    std::uint8_t MemoSlot = 0;
    std::uint8_t ImageSlot = 0;
    QString PictureFile;
    PictureOpenDialog PictureDialog;

    // Builds the panel the first time it is called; later calls do nothing.
    // Runs with the program's folder as the working directory.
    void BuildPanel(QGroupBox *panel);
    void ShowPicture();
    void ImageClick();
    void CheckboxMouseDown(QCheckBox *sender, Qt::MouseButton button);

    // Writes the team data file FileName and confirms with a message.
    void Save();
    // Replaces the file only once it is written whole; a failure leaves the
    // old file as it was and shows no confirmation.
    void SaveToFile(const QString &name);

    // The position of a slot among the check boxes or the edits (the last
    // one holding it); 255 when it holds none.
    std::uint8_t CheckboxNumber(std::uint8_t slot) const;
    std::uint8_t EditNumber(std::uint8_t slot) const;

    // True when the user changed the panel's values since it was built or
    // last saved.
    bool isModified() const { return m_modified; }

private:
    template <typename Control>
    Control *controlIn(qsizetype slot) const;
    ImageControl *image() const;
    QPlainTextEdit *memo() const;

    void place(QWidget *control, const QRect &bounds, qsizetype slot);
    void markModified() { m_modified = true; }
    void readTeamFile();

    std::unique_ptr<PanelEvents> m_events;
    bool m_modified = false;
};
