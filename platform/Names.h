#pragma once

#include <QString>

// The part of a file name before its first "."; empty for a name without one.
inline QString TeamNameOf(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

// The line without its first character.
inline QString DropFirstChar(const QString &line) { return line.mid(1); }
