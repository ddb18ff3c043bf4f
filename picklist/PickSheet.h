#pragma once

#include "platform/ProgramFolder.h"
#include "records/PickList.h"

#include <QImage>
#include <QList>
#include <QPageSize>
#include <QSet>
#include <QString>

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
    // The robot's picture; null for the default picture or none.
    QImage picture;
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

// Paints the sheet on the device's pages: a page per list, as many as its
// teams need at pickSheetTeamsPerPage a page.
void paintPickSheet(QPagedPaintDevice &device, const QList<PickSheetList> &lists);

// The PDF of the sheet on the page size the locale uses: Letter where it
// measures in inches as the United States do, A4 elsewhere.
QByteArray pickSheetPdf(const QList<PickSheetList> &lists);
QPageSize localPageSize();
