/*
 * Replays recorded saves through a caller's way of saving and reports how the results differ. The
 * golden text is parsed into cases, each case gets a prepared folder, and the callback's result is
 * compared with the record. The folders are reused while the layout stays the same, so whatever a
 * callback writes there besides team.rob is still present for later cases.
 */
#include "tests/golden/GoldenCases.h"

#include <QFile>

#include <memory>

namespace {

QString dataPath(const QString &name) { return QStringLiteral(DUDOZIVE_GOLDEN_DIR "/") + name; }

// A file that cannot be opened ends the whole process through qFatal, so missing data can never
// pass for an empty file.
QByteArray dataBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// The golden file escapes a message's backslashes and control characters.
QString unescaped(QByteArrayView text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash that is the very last byte has nothing to escape and is kept as it stands.
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'n')
            bytes += '\n';
        else if (next == 'r')
            bytes += '\r';
        else if (next == 'x' && i + 2 < text.size()) {
            // Here i stands on the x, so the two hex digits are at i + 1 and i + 2: \x1b becomes
            // the single byte 0x1b. Skipping two more leaves the loop's own step to move past the
            // last digit.
            bytes += char(text.sliced(i + 1, 2).toByteArray().toInt(nullptr, 16));
            i += 2;
        } else
            bytes += next;
    }
    // Decoded only once all bytes are together, because a character may be spread over several
    // escapes: \xc3\xa9 is one letter.
    return QString::fromUtf8(bytes);
}

QList<GoldenCase> goldenCases()
{
    QList<GoldenCase> cases;
    const QByteArray text = dataBytes(dataPath(QStringLiteral("saved-by-panel.txt")));
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("case ")) {
            // A missing word becomes an empty string through value() instead of failing.
            const QList<QByteArray> words = line.sliced(5).split(' ');
            cases.append({QString::fromUtf8(words.value(0)),
                          QString::fromUtf8(words.value(1)),
                          QString::fromUtf8(words.value(2)),
                          {},
                          false,
                          {}});
        } else if (line.startsWith("message ")) {
            // Belongs to the latest case line, so a case line must come before any of these.
            cases.last().message = unescaped(line.sliced(8));
        } else if (line.startsWith("refused ")) {
            cases.last().message = unescaped(line.sliced(8));
            cases.last().refused = true;
        } else if (line.startsWith("bytes ")) {
            cases.last().bytes = QByteArray::fromBase64(line.sliced(6));
        }
    }
    return cases;
}

// The program folder for each case in turn: the layout as edit.dat, the
// team's file as team.rob, and the pictures of its state. A folder is made
// once per layout and state, and only team.rob is written anew per case.
class GoldenFolders
{
public:
    const TestFolder &folderFor(const GoldenCase &golden)
    {
        // Only the current layout's folders are kept; cases grouped by layout avoid rebuilding
        // them.
        if (golden.layout != m_layout) {
            m_layout = golden.layout;
            const QByteArray layout = dataBytes(dataPath(QStringLiteral("layouts/") + golden.layout));
            // Replacing the pointer destroys the previous folder, so a reference returned for an
            // earlier layout must not be used any more.
            m_bare = std::make_unique<TestFolder>();
            m_bare->write(QStringLiteral("edit.dat"), layout);
            m_pictures = std::make_unique<TestFolder>();
            m_pictures->write(QStringLiteral("edit.dat"), layout);
            const QByteArray picture = dataBytes(QStringLiteral(DUDOZIVE_DATA_DIR "/bksub.jpg"));
            m_pictures->write(QStringLiteral("bksub.jpg"), picture);
            for (const QByteArray &name : dataBytes(dataPath(QStringLiteral("pictures.txt"))).split('\n')) {
                if (!name.isEmpty())
                    m_pictures->write(QString::fromUtf8(name), picture);
            }
        }
        const TestFolder &folder = golden.state == u"pictures" ? *m_pictures : *m_bare;
        // Written for every case, since the callback may have saved over it.
        folder.write(QStringLiteral("team.rob"), dataBytes(dataPath(QStringLiteral("teams/") + golden.team)));
        return folder;
    }

private:
    QString m_layout;
    std::unique_ptr<TestFolder> m_bare;
    std::unique_ptr<TestFolder> m_pictures;
};

// How the result differs from the golden case; empty when it does not.
QString differenceOf(const GoldenResult &result, const GoldenCase &golden)
{
    // Refusal is compared first because it decides what the message means; only the first
    // difference found is reported.
    if (result.refused != golden.refused)
        return golden.refused ? QStringLiteral("saved, was refused with \"%1\"").arg(golden.message)
                              : QStringLiteral("refused with \"%1\", was saved").arg(result.message);
    if (result.message != golden.message)
        return QStringLiteral("said \"%1\", was \"%2\"").arg(result.message, golden.message);
    if (result.bytes != golden.bytes)
        return QStringLiteral("saved %1, was %2")
            .arg(QString::fromLatin1(result.bytes.toBase64()), QString::fromLatin1(golden.bytes.toBase64()));
    return QString();
}

} // namespace

QString compareWithGolden(
    const std::function<std::optional<GoldenResult>(const GoldenCase &golden, const TestFolder &folder)> &save)
{
    const QList<GoldenCase> cases = goldenCases();
    // Without this, an empty golden file would count as a full match.
    if (cases.isEmpty())
        return QStringLiteral("no golden cases");
    GoldenFolders folders;
    QStringList first;
    qsizetype differ = 0;
    for (const GoldenCase &golden : cases) {
        const std::optional<GoldenResult> result = save(golden, folders.folderFor(golden));
        const QString difference = result ? differenceOf(*result, golden) : QString();
        // The counter moves only for a real difference and goes on past the tenth: 12 differing
        // cases give a count of 12 and ten lines of detail.
        if (!difference.isEmpty() && ++differ <= 10)
            first.append(QStringLiteral("%1 x %2 (%3): %4").arg(golden.layout, golden.team, golden.state, difference));
    }
    if (differ == 0)
        return QString();
    // The details are joined on after the numbers are filled in, so a percent sign in a message is
    // not taken for a placeholder.
    return QStringLiteral("%1 of %2 cases differ:\n").arg(differ).arg(cases.size()) + first.join(u'\n');
}
