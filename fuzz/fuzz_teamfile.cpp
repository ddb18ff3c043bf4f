#include "fuzz/FuzzSupport.h"
#include "fuzz/RoundTrip.h"

#include <QFile>

namespace {

// Read once: every input is a team file against the same layout.
Layout layout;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/edit.dat"), Fuzz::filePath(QStringLiteral("edit.dat")));
    QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/bksub.jpg"), Fuzz::filePath(QStringLiteral("bksub.jpg")));
    layout = Layout::read(Fuzz::filePath(QStringLiteral("edit.dat")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::inputBytes(data, size);
    Fuzz::roundTripRecord(layout, input);
    // A panel reads its team's file only from the folder.
    Fuzz::write(QStringLiteral("team.rob"), input);
    Fuzz::roundTripPanel(QStringLiteral("team"));
    Fuzz::checkNothingEscaped();
    Fuzz::clearFolderExcept({QStringLiteral("bksub.jpg"), QStringLiteral("edit.dat")});
    return 0;
}
