#pragma once

#include "records/Layout.h"

#include <QString>
#include <QStringList>

// The columns the spreadsheet exports share, one row per team: "Team", one
// per check box headed by its caption, one per edit headed by its text in the
// layout, "Notes" and "Picture".
QStringList teamColumnsHeader(const Layout &layout);

// The notes lines without their "-", one per line.
QString notesText(const QStringList &notes);
