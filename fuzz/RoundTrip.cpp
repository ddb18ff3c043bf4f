/*
 * Checks that a team file survives saving and reading, once as a bare record and once through a
 * panel. Both checks use the team name "copy" for the second file, take a Failure up to the first
 * save as an expected result, and abort when the second pass differs from the first.
 */
#include "fuzz/RoundTrip.h"

#include "fuzz/FuzzSupport.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "records/TeamFile.h"
#include "records/TeamRecord.h"
#include "records/TeamStore.h"
#include "team/TeamPanel.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

namespace {

const QString copyName = QStringLiteral("copy");

QByteArray contents(const QString &teamName)
{
    QFile file(programFolder().teamFilePath(teamName));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Builds and saves the team's panel; false when the files fail.
bool buildAndSave(const QString &teamName)
{
    // Made anew on each call, so the second pass knows only what the first left on disk.
    TeamStore store(programFolder());
    TeamPanel panel(store, teamName);
    try {
        panel.build();
        panel.save();
    } catch (const Failure &) {
        return false;
    }
    return true;
}

} // namespace

void roundTripRecord(const Layout &layout, const QByteArray &teamFile)
{
    // A window refuses to read a file this large.
    if (teamFile.size() > FileServices::largestShownFile)
        return;
    TeamRecordReader reader(programFolder(), layout);
    const TeamRecord first = reader.readBytes(teamFile);
    TeamFileLines lines;
    try {
        lines = first.lines(layout);
        TeamStore(programFolder()).save(copyName, lines.lines, {}, TeamStore::IfChanged::Replace);
    } catch (const Failure &) {
        return;
    }
    // Outside the try: a file just saved must be readable, so a Failure here is not excused.
    const TeamRecord second = reader.read(copyName);
    if (second != first)
        fail("a team's record does not read back from its own lines");
    if (second.lines(layout).lines != lines.lines)
        fail("a team's record read back gives other lines");
}

void roundTripPanel(const QString &teamName)
{
    if (!buildAndSave(teamName))
        return;
    // The first save's bytes are the measure, not the input's, which the panel may write
    // differently.
    const QByteArray saved = contents(teamName);
    // QFile::copy does not overwrite, and roundTripRecord may have left a file of this name in the
    // same run.
    QFile::remove(programFolder().teamFilePath(copyName));
    if (!QFile::copy(programFolder().teamFilePath(teamName), programFolder().teamFilePath(copyName)))
        std::abort();
    if (!buildAndSave(copyName) || contents(copyName) != saved)
        fail("a saved team file does not read back as it was written");
}

} // namespace Fuzz
