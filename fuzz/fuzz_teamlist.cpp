#include "FuzzSupport.h"

#include "Failure.h"
#include "TeamListFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    return 0;
}

// Whatever rows are read must come back unchanged through a write and a read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QStringLiteral("teams.lst");
    Fuzz::write(name, data, size);
    QStringList rows;
    try {
        rows = TeamListFile::read(name);
    } catch (const Failure &) {
        return 0;
    }
    TeamListFile::write(name, rows);
    if (TeamListFile::read(name) != rows)
        std::abort();
    return 0;
}
