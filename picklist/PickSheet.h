#pragma once

#include "platform/ProgramFolder.h"
#include "records/PickList.h"

#include <QList>
#include <QPageSize>
#include <QSet>
#include <QString>

#include <functional>
#include <utility>

class QPagedPaintDevice;

// One team's row of the printed pick sheet.
struct PickSheetTeam
{
    qsizetype rank = 0;
    QString team;
    PickState state = PickState::Open;
    bool listed = true;
    // The captions of its ticked abilities, each with whether it is marked.
    QList<std::pair<QString, bool>> abilities;
    // Empty while the record still shows the layout's text.
    QString firstEdit;
    // The robot's picture file, made a thumbnail as its row is painted, so the
    // sheet holds one picture at a time; empty for the default picture or none.
    QString picture;
};

struct PickSheetList
{
    QString heading;
    QList<PickSheetTeam> teams;
};

inline constexpr int pickSheetTeamsPerPage = 24;

// The sheet's content: each list with its teams' records as their files
// hold them now. A team whose file or picture cannot be read shows what
// could be. Fails as reading the layout does.
QList<PickSheetList> pickSheetOf(const ProgramFolder &folder, const PickList &picks, const QSet<QString> &listed);

// Called after each team painted with the number of teams painted; false stops the sheet.
using PickSheetProgress = std::function<bool(qsizetype teamsDone)>;

// How many teams the sheet's lists hold.
qsizetype pickSheetTeamCount(const QList<PickSheetList> &lists);

// Paints the sheet on the device's pages: a page per list, as many as its
// teams need at pickSheetTeamsPerPage a page. False when advance stopped it.
bool paintPickSheet(QPagedPaintDevice &device, const QList<PickSheetList> &lists,
                    const PickSheetProgress &advance = {});

// Writes the sheet as a PDF on the page size the locale uses (Letter where
// it measures in inches as the United States do, A4 elsewhere), written as
// it is painted and put in place of the file at path only once whole. False,
// nothing written, when advance stopped it; fails as the file's writer does.
bool writePickSheetPdf(const QList<PickSheetList> &lists, const QString &path, const PickSheetProgress &advance = {});
QPageSize localPageSize();
