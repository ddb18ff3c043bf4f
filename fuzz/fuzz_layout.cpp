#include "fuzz/FuzzSupport.h"
#include "fuzz/RoundTrip.h"
#include "platform/Failure.h"

#include <QFile>

namespace {

// A team file with an entry of every kind, written anew for every layout: the panel's save replaces it.
const QByteArray teamFile("#rup\r\n!rdown\r\n#limbo\r\n-note\r\nfree text\r\n@bksub.jpg\r\n$zero\r\n%one\r\n"
                          "^two\r\n&three\r\n<**********>\r\n");

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    // A picture shown in every image.
    QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/bksub.jpg"), Fuzz::filePath(QStringLiteral("bksub.jpg")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::inputBytes(data, size);
    Layout layout;
    try {
        layout = Layout::fromBytes(input);
    } catch (const Failure &) {
        // The panel's reader reads the file as these bytes are read, and fails too.
        return 0;
    }
    Fuzz::roundTripRecord(layout, teamFile);
    // A panel reads its layout and team's file only from the folder.
    Fuzz::write(QStringLiteral("edit.dat"), input);
    Fuzz::write(QStringLiteral("team.rob"), teamFile);
    Fuzz::roundTripPanel(QStringLiteral("team"));
    Fuzz::clearFolderExcept({QStringLiteral("bksub.jpg"), QStringLiteral("team.rob"), QStringLiteral("edit.dat")});
    return 0;
}
