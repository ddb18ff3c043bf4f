/*
 * Turns a text file into a list of rows, one for each line in file order, and writes such a list
 * back.
 */
#include "TeamListFile.h"

#include "Failure.h"
#include "TextFile.h"

#include <optional>

namespace TeamListFile {

QStringList read(const QString &fileName)
{
    // Filled inside the try but used after it, so only a failure to open is reworded; one while
    // reading passes on as it is.
    std::optional<TextFileReader> reader;
    try {
        reader.emplace(fileName);
    } catch (const Failure &) {
        throw Failure::cannotOpen(fileName);
    }
    QStringList rows;
    QString line;
    while (reader->readLine(line))
        rows.append(line);
    return rows;
}

void write(const QString &fileName, const QStringList &rows)
{
    std::optional<TextFileWriter> writer;
    try {
        writer.emplace(fileName, TextFileWriter::Mode::Atomic);
    } catch (const Failure &) {
        throw Failure::cannotCreate(fileName);
    }
    for (const QString &row : rows)
        writer->writeLine(row);
    writer->commit();
}

} // namespace TeamListFile
