/*
 * Runs the input as the file of one team, with the shipped layout and picture beside it, through
 * the record check and the panel check.
 */
#include "fuzz/FuzzSupport.h"
#include "fuzz/RoundTrip.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/edit.dat"), Fuzz::filePath(QStringLiteral("edit.dat")));
    QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/bksub.jpg"), Fuzz::filePath(QStringLiteral("bksub.jpg")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::write(QStringLiteral("team.rob"), data, size);
    // The record check goes first because the panel's save replaces team.rob, and with it the raw
    // input.
    Fuzz::roundTripRecord(QStringLiteral("team"));
    Fuzz::roundTripPanel(QStringLiteral("team"));
    Fuzz::checkNothingEscaped();
    Fuzz::clearFolderExcept({QStringLiteral("bksub.jpg"), QStringLiteral("edit.dat")});
    return 0;
}
