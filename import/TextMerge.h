#pragma once

#include "import/TeamMerge.h"
#include "platform/TextFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

// A combined text file as Merge Text reads it, as Load Text does: its teams
// each once, in the order of their first "$" lines, with every line the file
// carries for them ("!", "#", "-") from all their "$" lines. It notes where
// each team's lines are rather than holding them, so a file of any size, and
// of any length of line, is read in little memory; the file stays open, so
// one put in its place meanwhile is not read instead.
class CombinedText
{
public:
    // Opens the file; fails as the text file reader does.
    explicit CombinedText(const QString &path);

    // Reads through the file, noting its teams; advance is told of the bytes
    // read at each "$" line after the first, and false stops there: false
    // when stopped. Fails as the text file reader does.
    bool index(const std::function<bool(qint64 bytesRead)> &advance = {});

    qint64 size() const { return m_size; }
    qsizetype teamCount() const { return m_teams.size(); }
    // The teams' names, in order, handed over to the plan that keeps them.
    QStringList takeNames() { return std::exchange(m_names, {}); }
    // The bytes team k's carried lines take in a team file, each ended with CR LF.
    qint64 carriedBytes(qsizetype k) const { return m_teams.at(k).carried; }

    struct Lines
    {
        LineBlock lines;
        // Where the lines of its first "$" line end.
        qsizetype firstEnd = 0;
    };
    // The lines the file carries for team k, which carriedBytes() says are at
    // most what a window shows; fails when the file was changed since it was indexed.
    Lines linesOf(qsizetype k);

private:
    // The bytes after a "$" line up to the next one.
    struct Range
    {
        qint64 start = 0;
        qint64 end = 0;
    };
    struct Team
    {
        Range first;
        qint64 carried = 0;
        // Of its carried lines as read first, so that a rewrite of the same size is told too.
        size_t digest = 0;
    };

    // Appends the carried lines of the range, digested into digest as index() digests them.
    void readRange(Range range, LineBlock &lines, size_t &digest);

    QString m_path;
    TextFileReader m_input;
    qint64 m_size = 0;
    QStringList m_names;
    QList<Team> m_teams;
    // The ranges of the later "$" lines of the teams that have them.
    QHash<qsizetype, QList<Range>> m_later;
};

// Plans Merge Text of the file's teams into the program folder: a team with
// no file is created as Load Text creates it, from its first "$" line's
// lines, and the lines of its later ones that merging adds; a team with a
// file is merged into it. A team whose lines would make a file larger than a
// window shows is skipped. Fails when the layout cannot be read.
MergePlan planTextMerge(const ProgramFolder &folder, const std::shared_ptr<CombinedText> &input,
                        const MergeContext &context, const MergeProgress &advance = {});
