#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

enum class JpegKind {
    // Gradients only: little to decode per pixel.
    Smooth,
    // Gradients with grain and texture, coded like a camera's photo.
    Noisy,
    // The noisy picture stored progressively.
    Progressive,
};

// Writes a JPEG file with libjpeg; app1, when not empty, is the body of an APP1 marker (EXIF).
// Each variant of a noisy picture has grain of its own, so its bytes and pixels are its own.
void writeJpeg(const QString &fileName, QSize size, JpegKind kind, const QByteArray &app1 = {}, unsigned variant = 0);

// A layout like the shipped one: 14 check boxes, a 150 x 113 image, four
// edits and a memo on a 330 x 420 panel.
QByteArray layoutFile();

// The file's bytes, read with stdio: what a plain program reading it does.
QByteArray readWithStdio(const QString &path);

// A memo line of a team data file, different for every n.
QByteArray memoLine(int n);

// What a Load Text of count teams from inputName closes with when nothing is left out.
QString loadedMessage(int count, const QString &inputName);
