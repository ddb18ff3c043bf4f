#include "fuzz/FuzzSupport.h"
#include "platform/Failure.h"
#include "records/TeamList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    return 0;
}

// Whatever rows are read must come back unchanged through a write and a read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::write(ProgramFolder::teamListName, data, size);
    const QString path = Fuzz::filePath(ProgramFolder::teamListName);
    QStringList rows;
    try {
        rows = TeamList::readFile(path);
    } catch (const Failure &) {
        return 0;
    }
    TeamList::writeFile(path, rows);
    if (TeamList::readFile(path) != rows)
        std::abort();
    return 0;
}
