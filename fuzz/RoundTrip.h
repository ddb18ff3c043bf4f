#pragma once

#include "records/Layout.h"

#include <QByteArray>
#include <QString>

namespace Fuzz {

// Reads a team file's bytes as a record against the layout, writes the
// record's lines as another team's file and reads that back: the two records
// must be the same. Failures of the files are expected results; a record that
// changes on the round trip aborts.
void roundTripRecord(const Layout &layout, const QByteArray &teamFile);

// Builds a panel for the team from "edit.dat" and, when that succeeds, saves
// it; a fresh panel built from what it saved must save the very same bytes.
// The team's own file is replaced by the first save.
void roundTripPanel(const QString &teamName);

} // namespace Fuzz
