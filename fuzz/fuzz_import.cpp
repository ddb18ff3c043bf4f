/*
 * Feeds each input as a combined text to the team import and then to Merge Text, in a folder that
 * starts with only the layout. A Failure is accepted, but the run aborts when a change outside the
 * folder is seen, when an imported team file holds other lines, or when a repeated merge still has
 * work to do.
 */
#include "fuzz/FuzzSupport.h"
#include "import/TextImport.h"
#include "import/TextMerge.h"
#include "platform/Failure.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

// A team file made by the import holds only check box and memo lines, each ended with CR LF.
bool onlyEntryLines(const QByteArray &bytes)
{
    // For "#rup\r\n" the end is found at 4 and start moves to 6, the size, so it passes; "#rup"
    // alone has no end and fails. An empty file passes.
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0)
            return false;
        const QByteArrayView line(bytes.constData() + start, end - start);
        if (line.isEmpty() || !QByteArrayView("!#-").contains(line.front()) || line.contains('\r')
            || line.contains('\n'))
            return false;
        start = end + 2;
    }
    return true;
}

// Merge Text of the input into what the import wrote, then again: the second
// merge finds nothing to change and no team to list.
void checkMergeTwice(const QString &input)
{
    const auto plan = [&](const QStringList &listed) {
        const auto combined = std::make_shared<CombinedText>(input);
        combined->index();
        return planTextMerge(Fuzz::programFolder(), combined, {listed, {}});
    };
    QStringList listed;
    MergePlan second;
    try {
        MergePlan first = plan({});
        TeamStore store(Fuzz::programFolder());
        MergeOutcome outcome;
        writeMerge(store, first, outcome, {}, {[&](const QStringList &rows) { listed += rows; }, {}});
        // The rows the first merge added count as listed now; without them their teams would get a
        // row again and trip the check below.
        second = plan(listed);
    } catch (const Failure &) {
        return;
    }
    for (const MergeTeam &team : second.teams) {
        // getsRow is tested on its own because an Unchanged team can still be given a row.
        if (team.outcome == MergeTeam::Outcome::New || team.outcome == MergeTeam::Outcome::Changed || team.getsRow) {
            std::fprintf(stderr, "merging the input a second time changes team %s\n", qPrintable(team.name));
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/edit.dat"), Fuzz::filePath(QStringLiteral("edit.dat")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QStringLiteral("combined.txt");
    Fuzz::write(input, data, size);
    ImportOutcome outcome;
    try {
        TeamStore store(Fuzz::programFolder());
        importCombinedText(store, Fuzz::filePath(input), outcome);
    } catch (const Failure &) {
    }
    // Reached after a failed import too: what it wrote before failing must pass as well.
    Fuzz::checkNothingEscaped();
    for (const QString &name : QDir(Fuzz::folder()).entryList({QStringLiteral("*.rob")}, QDir::Files | QDir::Hidden)) {
        QFile file(Fuzz::filePath(name));
        if (!file.open(QIODevice::ReadOnly) || !onlyEntryLines(file.readAll())) {
            std::fprintf(stderr, "the import wrote something else than entry lines into %s\n", qPrintable(name));
            std::abort();
        }
    }
    // Comes after the loop above, since merging may rewrite the team files it checks.
    checkMergeTwice(Fuzz::filePath(input));
    Fuzz::checkNothingEscaped();
    Fuzz::clearFolderExcept({QStringLiteral("edit.dat")});
    return 0;
}
