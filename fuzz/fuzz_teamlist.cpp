#include "fuzz/FuzzSupport.h"
#include "platform/Failure.h"
#include "records/ListChangeRecord.h"
#include "records/TeamList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    return 0;
}

// The same bytes as the changes of a change record written against those rows:
// a start makes them and leaves files that a second start reads as the same list.
static void replayAsChanges(const QStringList &rows, const uint8_t *data, size_t size)
{
    Fuzz::clearFolderExcept({});
    TeamList::writeFile(Fuzz::filePath(ProgramFolder::teamListBackupName), rows);
    Fuzz::write(ProgramFolder::teamListChangesName,
                ListChangeRecord::header(ListIdentity::of(rows))
                    + QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    QStringList started;
    try {
        TeamList list(Fuzz::programFolder());
        list.load();
        started = list.rows();
    } catch (const Failure &) {
        return;
    }
    TeamList again(Fuzz::programFolder());
    again.load();
    if (again.rows() != started)
        std::abort();
    Fuzz::checkNothingEscaped();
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
    replayAsChanges(rows, data, size);
    return 0;
}
