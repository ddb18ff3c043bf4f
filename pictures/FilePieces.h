#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>

class QFile;

// A run of bytes of a file.
struct FileRange
{
    qint64 offset = 0;
    qint64 length = 0;

    qint64 end() const { return offset + length; }
};

// The pieces of a picture file its pixels need, in order, and bytes of the
// program's own that end them (a PNG's end chunk).
struct FilePieces
{
    QList<FileRange> ranges;
    QByteArray tail;

    // Appends a range, joined to the last one when it follows on directly.
    void append(FileRange range);
};

// A read-only device showing the pieces of an open file one after another,
// as if they were one file: a picture reader is given only what the pixels
// need, never the rest. The file is read as the device is.
class FilePiecesDevice : public QIODevice
{
    Q_OBJECT

public:
    // Opened for reading; file stays open and owned by the caller.
    FilePiecesDevice(QFile &file, FilePieces pieces);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile &m_file;
    FilePieces m_pieces;
    // Where each range starts in the device, and the device's size.
    QList<qint64> m_starts;
    qint64 m_size = 0;
};
