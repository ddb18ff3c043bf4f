/*
 * Saves a team's panel twice and compares the bytes: the given file becomes first.rob, and a fresh
 * panel built from first.rob becomes second.rob. Only the first pass may fail quietly.
 */
#include "fuzz/PanelRoundTrip.h"

#include "platform/Failure.h"
#include "fuzz/FuzzSupport.h"
#include "team/TeamPanel.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

namespace {

QByteArray contents(const QString &name)
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// Builds a panel from the team file and saves it as saved; false when the files fail.
bool buildAndSave(const QString &teamFile, const QString &saved)
{
    TeamPanel team(programFolder(), teamFile);
    try {
        team.build();
        team.saveTo(saved);
    } catch (const Failure &) {
        return false;
    }
    return true;
}

} // namespace

void buildAndRoundTrip(const QString &teamFile)
{
    const QString first = QStringLiteral("first.rob");
    const QString second = QStringLiteral("second.rob");
    if (!buildAndSave(teamFile, first))
        return;
    // A failure is no longer excused here, as the panel wrote this file itself. The contents are
    // compared only once second.rob has been saved.
    if (!buildAndSave(first, second) || contents(first) != contents(second)) {
        std::fprintf(stderr, "a saved team file does not read back as it was written\n");
        std::abort();
    }
}

} // namespace Fuzz
