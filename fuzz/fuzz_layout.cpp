#include "fuzz/FuzzSupport.h"
#include "fuzz/PanelRoundTrip.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    // A picture shown in every image, and a team file with an entry of every kind.
    QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/bksub.jpg"), Fuzz::filePath(QStringLiteral("bksub.jpg")));
    Fuzz::write(QStringLiteral("team.rob"),
                QByteArray("#rup\r\n!rdown\r\n#limbo\r\n-note\r\nfree text\r\n@bksub.jpg\r\n$zero\r\n%one\r\n"
                           "^two\r\n&three\r\n<**********>\r\n"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::write(QStringLiteral("edit.dat"), data, size);
    Fuzz::buildAndRoundTrip(QStringLiteral("team.rob"));
    Fuzz::clearFolderExcept({QStringLiteral("bksub.jpg"), QStringLiteral("team.rob"), QStringLiteral("edit.dat")});
    return 0;
}
