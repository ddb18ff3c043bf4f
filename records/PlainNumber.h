#pragma once

#include <QByteArrayView>
#include <QStringView>

// A text every spreadsheet reads as the number it shows, and shows as it is
// written: an optional "-", 1 to 15 digits without a leading zero (a lone "0"
// is one), optionally "." and digits that do not end in "0". So "-10", "0"
// and "7.5" are plain; "007", "1.50", "1.", ".5", "+3" and "1e5" are not, nor
// 16 digits, more than a spreadsheet keeps.
bool isPlainNumber(QStringView text);
bool isPlainNumber(QByteArrayView text);

// The order of two plain numbers by their value: negative when a is the
// smaller, 0 when they are equal ("-0" and "0").
int comparePlainNumbers(QStringView a, QStringView b);
