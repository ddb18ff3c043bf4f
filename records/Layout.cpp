#include "records/Layout.h"

#include "platform/Checked.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

QSize parsePanelSize(const QString &line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The same whole numbers as everywhere else, with the message a size line has.
    try {
        const int width = parseInteger(words.value(0));
        return QSize(width, parseInteger(words.value(1)));
    } catch (const Failure &) {
        throw Failure::invalidNumericInput();
    }
}

// A rectangle works out its right and bottom edges as start + size - 1, and
// its size again as end - start + 1: every step of both must be a whole
// number too.
QRect boundsOf(int left, int top, int width, int height)
{
    const auto fits = [](qint64 start, int size) {
        constexpr qint64 lowest = std::numeric_limits<int>::min();
        constexpr qint64 highest = std::numeric_limits<int>::max();
        return size > lowest && start + size - 1 >= lowest && start + size <= highest;
    };
    if (!fits(left, width) || !fits(top, height))
        throw Failure::rangeCheck();
    return QRect(left, top, width, height);
}

bool beyondLargestSide(QSize size)
{
    return size.width() > LayoutReader::largestSide || size.height() > LayoutReader::largestSide;
}

Failure tooLarge(LayoutRecord::Kind kind, QSize size)
{
    return kind == LayoutRecord::Kind::Image ? Failure::imageTooLarge(size) : Failure::controlTooLarge(size);
}

LayoutRecord::Kind kindOf(const QString &line)
{
    if (line == QLatin1String("checkbox"))
        return LayoutRecord::Kind::CheckBox;
    if (line == QLatin1String("image"))
        return LayoutRecord::Kind::Image;
    if (line == QLatin1String("memo"))
        return LayoutRecord::Kind::Memo;
    if (line == QLatin1String("edit"))
        return LayoutRecord::Kind::Edit;
    return LayoutRecord::Kind::None;
}

Layout readAll(LayoutReader &reader)
{
    Layout layout;
    layout.panelSize = reader.panelSize();
    while (std::optional<LayoutRecord> record = reader.next()) {
        if (record->kind != LayoutRecord::Kind::None)
            layout.controls.append(std::move(*record));
    }
    return layout;
}

} // namespace

LayoutReader::LayoutReader(const QString &fileName)
    : m_file(fileName)
{
    FileServices::refuseTooLarge(fileName);
    readPanelSize();
}

LayoutReader::LayoutReader(QByteArray bytes)
    : m_file(std::move(bytes))
{
    readPanelSize();
}

void LayoutReader::readPanelSize()
{
    m_panelSize = parsePanelSize(readLine());
    if (beyondLargestSide(m_panelSize))
        throw Failure::panelTooLarge(m_panelSize);
}

QString LayoutReader::readLine()
{
    QString line;
    if (!m_file.readLine(line))
        line.clear();
    return line;
}

int LayoutReader::readNumber() { return parseInteger(readLine()); }

std::optional<LayoutRecord> LayoutReader::next()
{
    QString kindLine;
    if (!m_file.readLine(kindLine))
        return std::nullopt;

    LayoutRecord record;
    record.kind = kindOf(kindLine);
    record.slot = m_nextSlot++;
    if (record.kind == LayoutRecord::Kind::None)
        return record;
    toSlotNumber(record.slot);

    // One statement each: the arguments of one call have no fixed order.
    const int left = readNumber();
    const int top = readNumber();
    const int width = readNumber();
    const int height = readNumber();
    // The size as read: a rectangle works its size out again from its edges,
    // which a far negative size takes past the whole numbers.
    if (beyondLargestSide(QSize(width, height)))
        throw tooLarge(record.kind, QSize(width, height));
    record.bounds = boundsOf(left, top, width, height);
    switch (record.kind) {
    case LayoutRecord::Kind::CheckBox:
    case LayoutRecord::Kind::Edit:
        record.text = readLine();
        break;
    case LayoutRecord::Kind::Image:
        // The image's last line is read and not used.
        readLine();
        break;
    default:
        break;
    }
    return record;
}

Layout Layout::read(const QString &fileName)
{
    LayoutReader reader(fileName);
    return readAll(reader);
}

Layout Layout::fromBytes(const QByteArray &bytes)
{
    LayoutReader reader(bytes);
    return readAll(reader);
}

QStringList Layout::checkBoxCaptions() const
{
    QStringList captions;
    for (const LayoutRecord &control : controls) {
        if (control.kind == LayoutRecord::Kind::CheckBox)
            captions.append(control.text);
    }
    return captions;
}

QStringList Layout::editTexts() const
{
    QStringList texts;
    for (const LayoutRecord &control : controls) {
        if (control.kind == LayoutRecord::Kind::Edit)
            texts.append(control.text);
    }
    return texts;
}

bool Layout::has(LayoutRecord::Kind kind) const
{
    return std::any_of(controls.cbegin(), controls.cend(),
                       [kind](const LayoutRecord &control) { return control.kind == kind; });
}
