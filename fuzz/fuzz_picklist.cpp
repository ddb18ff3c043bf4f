#include "fuzz/FuzzSupport.h"
#include "platform/FileServices.h"
#include "records/PickList.h"

#include <QFile>
#include <QSet>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    return 0;
}

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

} // namespace

// Whatever pick list is read holds each team once and comes back unchanged
// through a write and a read; the file written a second time is the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The file's reader refuses a pick list this large.
    if (size > size_t(FileServices::largestShownFile))
        return 0;
    const PickList list = PickList::fromBytes(Fuzz::inputBytes(data, size));
    QSet<QString> teams;
    for (int n = 0; n < PickList::listCount; ++n) {
        for (const PickEntry &entry : list.entries(n)) {
            if (teams.contains(entry.team))
                std::abort();
            teams.insert(entry.team);
        }
    }
    const QString path = Fuzz::filePath(ProgramFolder::pickListName);
    list.write(path);
    const QByteArray written = bytesOf(path);
    PickList again;
    PickList::read(path, again);
    if (again != list)
        std::abort();
    again.write(path);
    if (bytesOf(path) != written)
        std::abort();
    return 0;
}
