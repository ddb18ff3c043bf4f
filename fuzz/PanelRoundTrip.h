#pragma once

#include <QString>

namespace Fuzz {

// Builds a panel for the team data file teamFile from "edit.dat" and, when
// that succeeds, checks that what it saves reads back into a fresh panel and
// saves again to the very same bytes. Failures of the files are expected
// results; a file that changes on the round trip aborts.
void buildAndRoundTrip(const QString &teamFile);

} // namespace Fuzz
