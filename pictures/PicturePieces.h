#pragma once

#include "pictures/FilePieces.h"

#include <optional>

class QFile;

// What Qt's picture readers are given of each format: the pieces of the file
// the first picture's pixels need, within bounds no real file comes near, so
// that no file costs much more than its pixels. nullopt for a file that is
// not valid in a way that would cost more.

// PNG: chunks are walked by their headers, at most this many and one more
// for each KiB of rows (libpng takes some 0.2 microseconds for each).
inline constexpr qint64 maxPngChunks = 100'000;
// ... and a chunk that is given to the reader holds at most this much. libpng
// inflates no more than 8,000,000 bytes of a colour profile, and every other
// chunk it is given has a few bytes.
inline constexpr qint64 maxPngChunkBytes = 16LL * 1024 * 1024;

// The picture data (IDAT) of a PNG file and what it inflates to: every row
// of every pass with its filter byte.
struct PngPixelData
{
    FileRange chunks;
    qint64 rowBytes = 0;
};

struct PngPieces
{
    FilePieces pieces;
    PngPixelData pixelData;
};

// The PNG file in range (a whole file or an icon's image): its signature,
// the critical chunks and the first of each chunk that decides the pixels'
// colours (tRNS, gAMA, cHRM, sRGB, iCCP) before the picture data, the picture
// data, and an end chunk of its own. Text (tEXt, zTXt, iTXt), private and
// other chunks are left out, so the reader never inflates or holds them, and
// nothing after the picture data is read. Each chunk must fit in the range,
// the picture data must come before the end chunk and take at most an eighth
// more than its rows and a mebibyte (deflate's stored blocks add 5 bytes in
// 65,535).
std::optional<PngPieces> pngPieces(QFile &file, FileRange range);

// True unless the picture data inflates to more than its rows: libpng would
// inflate all the rest once the rows are in, up to a thousand times the size
// of the data. Damaged data is left to the reader to report.
bool pngPixelDataFitsRows(QFile &file, const PngPixelData &pixelData);

// GIF: before the first picture at most this many extension sub-blocks are walked.
inline constexpr qint64 maxGifBlocksBeforePicture = 100'000;

// GIF: the header with its colour table, the last graphic control block
// before the first picture, and that picture with its data: at most two
// bytes a pixel (of at most as many pixels as Qt allocates) and 64 KiB, more
// than LZW codes of 12 bits each take. Comments and application blocks are
// left out; Qt's reader stops after the first picture.
std::optional<FilePieces> gifPieces(QFile &file);

// BMP: the file up to where its pixels end at four bytes a pixel and a row,
// and 64 KiB: no run-length coding needs more, and Qt's reader would step
// through whatever follows.
FilePieces bitmapPieces(QFile &file);

// ICO: the first image of the file when it is a PNG (Qt's icon reader hands
// it to the PNG reader whole).
std::optional<FileRange> iconPngImage(QFile &file);

// The whole file.
FilePieces wholeFile(const QFile &file);
