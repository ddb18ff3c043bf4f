/*
 * Converts between the lines of a team's file and a record of values shaped by a layout. The
 * reader prepares one blank record from the layout, copies it for each read, and sends every
 * parsed entry through take(), which stores its value or keeps the line where the layout has no
 * place for it. lines() goes the other way: it walks the controls, then adds the kept lines. Both
 * directions rest on the position of a check box or edit among those of its own kind.
 */
#include "records/TeamRecord.h"

#include "platform/FileServices.h"
#include "records/TeamFile.h"

namespace {

// Only the last memo of a layout shows the notes, as only it is read into.
qsizetype lastMemoSlot(const Layout &layout)
{
    qsizetype slot = -1;
    for (const LayoutRecord &control : layout.controls) {
        if (control.kind == LayoutRecord::Kind::Memo)
            slot = control.slot;
    }
    return slot;
}

} // namespace

TeamFileLines TeamRecord::lines(const Layout &layout) const
{
    using TeamFile::checkBoxKeywords;
    using TeamFile::editPrefixes;
    TeamFileLines file;
    const qsizetype memoSlot = lastMemoSlot(layout);
    // Each kind has its own count: for a check box, an edit and a check box, the second check box
    // is number 1 and the edit number 0.
    qsizetype checkBox = 0;
    qsizetype edit = 0;
    for (const LayoutRecord &control : layout.controls) {
        switch (control.kind) {
        case LayoutRecord::Kind::CheckBox: {
            // Counted before the mark is looked at, so an unticked box still uses up its number
            // and the boxes after it keep their keywords.
            const qsizetype n = checkBox++;
            const Mark mark = marks.value(n, Mark::None);
            if (mark == Mark::None)
                break;
            // Only a ticked or marked box gets here, so an unticked one past the last keyword is
            // not reported.
            if (std::size_t(n) >= checkBoxKeywords.size())
                file.unheld.append(QStringLiteral("check box %1 \"%2\"").arg(n + 1).arg(control.text));
            else
                file.lines.append((mark == Mark::Marked ? u'!' : u'#') + checkBoxKeywords[n].toString());
            break;
        }
        case LayoutRecord::Kind::Memo:
            // With two memos in the layout the notes would otherwise be written twice.
            if (control.slot != memoSlot)
                break;
            for (qsizetype k = 0; k < notes.size(); ++k) {
                const QString &line = notes.at(k);
                TeamFile::checkStorable(line, [k] { return QStringLiteral("Notes, line %1").arg(k + 1); });
                file.lines.append(TeamFile::oneLine(TeamFile::noteLine(line)));
            }
            break;
        case LayoutRecord::Kind::Image:
            TeamFile::checkStorable(picture, [] { return QStringLiteral("Picture"); });
            file.lines.append(u'@' + TeamFile::oneLine(picture));
            break;
        case LayoutRecord::Kind::Edit: {
            const qsizetype n = edit++;
            // Unlike a check box, an edit past the last prefix is reported whatever its text, even
            // an empty one.
            if (std::size_t(n) >= editPrefixes.size()) {
                file.unheld.append(QStringLiteral("edit %1").arg(n + 1));
            } else {
                TeamFile::checkStorable(edits.value(n), [&] {
                    return control.text.isEmpty() ? QStringLiteral("Edit %1").arg(n + 1) : control.text;
                });
                file.lines.append(QChar(editPrefixes[n]) + TeamFile::oneLine(edits.value(n)));
            }
            break;
        }
        case LayoutRecord::Kind::None:
            break;
        }
    }
    for (const QString &line : keptLines)
        file.lines.append(TeamFile::oneLine(line));
    file.lines.append(TeamFile::endMarker.toString());
    return file;
}

TeamRecordReader::TeamRecordReader(const ProgramFolder &folder)
    : TeamRecordReader(folder, Layout::read(folder.filePath(ProgramFolder::layoutName)))
{
}

// The flags are taken from m_layout, not from the parameter, which has been moved from by then;
// this relies on m_layout being declared before them.
TeamRecordReader::TeamRecordReader(const ProgramFolder &folder, Layout layout)
    : m_files(folder)
    , m_layout(std::move(layout))
    , m_hasMemo(m_layout.hasMemo())
    , m_hasImage(m_layout.hasImage())
{
    if (FileServices::readableFileExists(folder.filePath(ProgramFolder::defaultPictureName)))
        m_defaultPicture = ProgramFolder::defaultPictureName;
    // Made once: thousands of teams read against one layout start from it.
    m_blank.marks.fill(Mark::None, m_layout.checkBoxCaptions().size());
    m_blank.edits = m_layout.editTexts();
    // Has to follow the lookup of the default picture's file above; without an image in the layout
    // it is empty.
    m_blank.picture = defaultPicture();
}

TeamRecord TeamRecordReader::blank() const { return m_blank; }

TeamRecord TeamRecordReader::read(const QString &teamName)
{
    const std::optional<QByteArray> bytes = TeamFile::shownBytes(pathOf(teamName));
    return bytes ? readBytes(*bytes) : blank();
}

TeamRecord TeamRecordReader::readFile(const QString &path) { return readFile(path, {}); }

TeamRecord TeamRecordReader::readBytes(const QByteArray &bytes)
{
    TeamRecord record = blank();
    TeamFile::readBytes(bytes, [&](const TeamFile::Entry &entry) { take(record, entry, {}); });
    return record;
}

// Notes handed to the sink are missing from the returned record, so writing that record back with
// lines() would lose them. Without a memo in the layout the sink is not called and the note lines
// are kept instead.
TeamRecord TeamRecordReader::readFile(const QString &path, const NoteSink &note)
{
    TeamRecord record = blank();
    TeamFile::read(path, [&](const TeamFile::Entry &entry) { take(record, entry, note); });
    return record;
}

void TeamRecordReader::take(TeamRecord &record, const TeamFile::Entry &entry) { take(record, entry, {}); }

void TeamRecordReader::take(TeamRecord &record, const TeamFile::Entry &entry, const NoteSink &note)
{
    switch (entry.kind) {
    case TeamFile::Entry::Kind::Mark:
        if (entry.number < record.marks.size()) {
            Mark &mark = record.marks[entry.number];
            // A plain tick after a bold line leaves the box Marked, since the larger of Marked and
            // Ticked is taken; this depends on the order of the enum's values.
            mark = markedBy(mark, entry.bold);
        } else {
            record.keptLines.append(entry.line);
        }
        break;
    case TeamFile::Entry::Kind::MemoLine:
        if (!m_hasMemo)
            record.keptLines.append(entry.line);
        else if (note)
            note(entry.text);
        else
            record.notes.append(entry.text);
        break;
    case TeamFile::Entry::Kind::Picture:
        // Kept whether or not its file is here (a photo not yet copied, another
        // computer's path), so a folder carried elsewhere loses no name. An
        // empty one names no picture, and the record keeps the default.
        if (!m_hasImage)
            keepLatest(record, entry.line);
        else if (!entry.text.isEmpty())
            record.picture = entry.text;
        break;
    case TeamFile::Entry::Kind::EditText:
        if (entry.number < record.edits.size())
            record.edits[entry.number] = entry.text;
        else
            keepLatest(record, entry.line);
        break;
    case TeamFile::Entry::Kind::Other:
        record.keptLines.append(entry.line);
        break;
    case TeamFile::Entry::Kind::None:
        break;
    }
}

void TeamRecordReader::keepLatest(TeamRecord &record, const QString &line)
{
    // A later line of its kind supersedes it, as a later text supersedes an edit's.
    for (qsizetype k = record.keptLines.size() - 1; k >= 0; --k) {
        // The first character tells the kind, so line must not be empty: "@b.jpg" displaces a kept
        // "@a.jpg".
        if (record.keptLines.at(k).startsWith(line.front())) {
            record.keptLines.removeAt(k);
            break;
        }
    }
    // The new line goes to the end, not into the old one's place: "@a.jpg", "x" followed by
    // "@b.jpg" becomes "x", "@b.jpg".
    record.keptLines.append(line);
}
