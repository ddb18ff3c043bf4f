#pragma once

#include "Checked.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QGroupBox;

// The record behind one team panel: builds the panel's controls from the
// layout file "edit.dat", fills them from the team data file and saves them.
class tTeam
{
public:
    explicit tTeam(const QString &fileName);

    QString FileName;
    // One slot per layout record, in layout order; an empty slot holds null.
    GrowList<QPointer<QWidget>> Controls;
    bool LayoutPending = true;
    GrowList<std::uint8_t> CheckBoxes;
    GrowList<std::uint8_t> Edits;
    std::uint8_t MemoSlot = 0;
    std::uint8_t ImageSlot = 0;
    QString PictureFile;

    // Builds the panel the first time it is called; later calls do nothing.
    // Runs with the program's folder as the working directory.
    void BuildPanel(QGroupBox *panel);
    void ShowPicture();
    void ImageClick();
    void CheckboxMouseDown(QCheckBox *sender, Qt::MouseButton button);

    // Writes the team data file FileName and confirms with a message.
    void Save();
    void SaveToFile(const QString &name);

    // True when the panel's values changed since it was built or last saved.
    bool isModified() const;
};
