#pragma once

#include "platform/TextFile.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// One record of the layout file: the kind of control and its values.
struct LayoutRecord
{
    // Any kind line other than the four control words gives None.
    enum class Kind { None, CheckBox, Image, Memo, Edit };

    Kind kind = Kind::None;
    // Every record takes a slot, its place in the file; the team file lists
    // its entries in slot order.
    int slot = 0;
    QRect bounds;
    // The caption of a check box, the initial text of an edit.
    QString text;
};

// Reads the layout file one record at a time, so the panel is built as the
// file is read and a failure stops it at the record that holds it.
class LayoutReader
{
public:
    // Opens the file and reads the panel's size from its first line: two
    // whole numbers separated by blanks, the rest of the line ignored.
    // Fails with "Panel too large (W x H pixels)" for a size beyond largestSide,
    // and for a file beyond the bound of every shown file (1 MiB).
    explicit LayoutReader(const QString &fileName);
    // Reads a layout file's bytes already in memory as the file is read.
    explicit LayoutReader(QByteArray bytes);

    // No screen scouts use shows more than a 4K screen's 3840 pixels across,
    // so a panel or control beyond this is never seen whole; it also keeps an
    // image's bitmap within 64 MiB.
    static constexpr int largestSide = 4096;

    QSize panelSize() const { return m_panelSize; }

    // The next record; nothing at the end of the file. A control past slot
    // 255 fails with "Range check error" before its values are read, since a
    // slot number is kept in one byte. A value line that is
    // not a whole number fails with "'%s' is not a valid integer value"; a
    // control wider or taller than largestSide with "Image too large (W x H
    // pixels)" for an image, "Control too large (W x H pixels)" for the others.
    std::optional<LayoutRecord> next();

private:
    void readPanelSize();
    // The next line, or an empty one past the end, as at a cut-off file.
    QString readLine();
    int readNumber();

    TextFileReader m_file;
    QSize m_panelSize;
    int m_nextSlot = 0;
};

// A whole layout file: the panel's size and its controls in slot order.
struct Layout
{
    // Reads the file with LayoutReader, failing as it does.
    static Layout read(const QString &fileName);
    // Reads a layout file's bytes the same way.
    static Layout fromBytes(const QByteArray &bytes);

    QSize panelSize;
    // The records that make a control; records of any other kind only move
    // the slots of those after them.
    QList<LayoutRecord> controls;

    // Check box n and edit n are the n-th of their kind, counted from 0.
    QStringList checkBoxCaptions() const;
    QStringList editTexts() const;
    bool hasImage() const { return has(LayoutRecord::Kind::Image); }
    bool hasMemo() const { return has(LayoutRecord::Kind::Memo); }

private:
    bool has(LayoutRecord::Kind kind) const;
};
