#include "tests/golden/GoldenCases.h"

#include <QFile>

namespace {

QString dataPath(const QString &name) { return QStringLiteral(DUDOZIVE_GOLDEN_DIR "/") + name; }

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
            bytes += char(text.sliced(i + 1, 2).toByteArray().toInt(nullptr, 16));
            i += 2;
        } else
            bytes += next;
    }
    return QString::fromUtf8(bytes);
}

} // namespace

QList<GoldenCase> goldenCases()
{
    QList<GoldenCase> cases;
    const QByteArray text = dataBytes(dataPath(QStringLiteral("saved-by-panel.txt")));
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("case ")) {
            const QList<QByteArray> words = line.sliced(5).split(' ');
            cases.append({QString::fromUtf8(words.value(0)),
                          QString::fromUtf8(words.value(1)),
                          QString::fromUtf8(words.value(2)),
                          {},
                          false,
                          {}});
        } else if (line.startsWith("message ")) {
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

const TestFolder &GoldenFolders::folderFor(const GoldenCase &golden)
{
    if (golden.layout != m_layout) {
        m_layout = golden.layout;
        const QByteArray layout = dataBytes(dataPath(QStringLiteral("layouts/") + golden.layout));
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
    folder.write(QStringLiteral("team.rob"), dataBytes(dataPath(QStringLiteral("teams/") + golden.team)));
    return folder;
}

void GoldenMismatches::add(const GoldenCase &golden, const QString &what)
{
    if (++m_count <= 10)
        m_first.append(QStringLiteral("%1 x %2 (%3): %4").arg(golden.layout, golden.team, golden.state, what));
}

void GoldenMismatches::check(const GoldenCase &golden, const QString &message, const QByteArray &bytes)
{
    if (golden.refused)
        add(golden, QStringLiteral("saved, but was refused with \"%1\"").arg(golden.message));
    else if (message != golden.message)
        add(golden, QStringLiteral("message \"%1\", was \"%2\"").arg(message, golden.message));
    else if (bytes != golden.bytes)
        add(golden,
            QStringLiteral("saved %1, was %2")
                .arg(QString::fromLatin1(bytes.toBase64()), QString::fromLatin1(golden.bytes.toBase64())));
}

void GoldenMismatches::check(const GoldenCase &golden, const QString &refusal)
{
    if (!golden.refused)
        add(golden, QStringLiteral("refused with \"%1\", was saved").arg(refusal));
    else if (refusal != golden.message)
        add(golden, QStringLiteral("refused with \"%1\", was refused with \"%2\"").arg(refusal, golden.message));
}

QString GoldenMismatches::report(qsizetype cases) const
{
    if (m_count == 0)
        return QString();
    return QStringLiteral("%1 of %2 cases differ:\n").arg(m_count).arg(cases) + m_first.join(u'\n');
}
