#pragma once

#include "platform/Failure.h"

#include <QString>

#include <cstdint>
#include <limits>

// Whole-number conversion as the program's files need it: leading blanks and
// a sign are allowed, nothing may follow the digits.
int parseInteger(const QString &text);

// A slot number kept in one byte; larger numbers are a range error.
inline std::uint8_t toSlotNumber(qsizetype slot)
{
    if (slot < 0 || slot > std::numeric_limits<std::uint8_t>::max())
        throw Failure::rangeCheck();
    return std::uint8_t(slot);
}
