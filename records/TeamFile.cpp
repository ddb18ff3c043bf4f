#include "records/TeamFile.h"

#include "platform/Names.h"
#include "platform/TextFile.h"

#include <algorithm>

namespace TeamFile {

std::uint8_t KeywordIndex(QStringView line)
{
    std::uint8_t index = 255;
    for (std::size_t n = 0; n < CheckboxKeywords.size(); ++n) {
        if (line.contains(CheckboxKeywords[n]))
            index = std::uint8_t(n);
    }
    return index;
}

SlotValue SlotValue::checkBox(int number, Mark mark, const QString &caption)
{
    return {Kind::CheckBox, number, mark, caption, {}};
}

SlotValue SlotValue::image(const QString &pictureFile) { return {Kind::Image, 0, Mark::Unchecked, pictureFile, {}}; }

SlotValue SlotValue::memo(const QStringList &lines) { return {Kind::Memo, 0, Mark::Unchecked, {}, lines}; }

SlotValue SlotValue::edit(int number, const QString &text) { return {Kind::Edit, number, Mark::Unchecked, text, {}}; }

Contents format(const QList<SlotValue> &slotValues, const QStringList &keptLines)
{
    Contents contents;
    for (const SlotValue &slot : slotValues) {
        switch (slot.kind) {
        case SlotValue::Kind::CheckBox:
            if (slot.mark == Mark::Unchecked)
                break;
            if (std::size_t(slot.number) >= CheckboxKeywords.size())
                contents.unheld.append(QStringLiteral("check box %1 \"%2\"").arg(slot.number + 1).arg(slot.text));
            else
                contents.lines.append((slot.mark == Mark::Bold ? u'!' : u'#') + CheckboxKeywords[slot.number].toString());
            break;
        case SlotValue::Kind::Memo:
            for (const QString &line : slot.memoLines)
                contents.lines.append(line.startsWith(u'-') ? line : u'-' + line);
            break;
        case SlotValue::Kind::Image:
            contents.lines.append(u'@' + slot.text);
            break;
        case SlotValue::Kind::Edit:
            if (std::size_t(slot.number) >= EditPrefixes.size())
                contents.unheld.append(QStringLiteral("edit %1").arg(slot.number + 1));
            else
                contents.lines.append(QChar(EditPrefixes[slot.number]) + slot.text);
            break;
        }
    }
    contents.lines.append(keptLines);
    contents.lines.append(EndMarker.toString());
    return contents;
}

QString savedMessage(const QString &fileName, const QStringList &unheld)
{
    QString message = fileName + QLatin1String(" successfully saved");
    if (!unheld.isEmpty())
        message += QLatin1String("\nNot saved, the file has no entry for: ") + unheld.join(QLatin1String(", "));
    return message;
}

Entry parseLine(const QString &line)
{
    Entry entry;
    if (line.isEmpty())
        return entry;
    const QChar first = line.front();
    if (first == u'!' || first == u'#') {
        const std::uint8_t keyword = KeywordIndex(line);
        if (keyword < CheckboxKeywords.size()) {
            entry.kind = Entry::Kind::Mark;
            entry.number = keyword;
            entry.bold = first == u'!';
        }
    } else if (first == u'-') {
        entry.kind = Entry::Kind::MemoLine;
        entry.text = line;
    } else if (first == u'@') {
        entry.kind = Entry::Kind::Picture;
        entry.text = line.mid(1);
    } else if (const auto prefix = std::find(EditPrefixes.begin(), EditPrefixes.end(), first.unicode());
               prefix != EditPrefixes.end()) {
        entry.kind = Entry::Kind::EditText;
        entry.number = int(prefix - EditPrefixes.begin());
        entry.text = line.mid(1);
    }
    if (entry.kind != Entry::Kind::None)
        entry.line = line;
    return entry;
}

void read(const QString &fileName, const std::function<void(const Entry &)> &take)
{
    TextFileReader file(fileName);
    // One line reused: the reader refills it in place once its entry is gone.
    QString line;
    while (file.readLine(line)) {
        const Entry entry = parseLine(line);
        if (entry.kind != Entry::Kind::None)
            take(entry);
    }
}

} // namespace TeamFile
