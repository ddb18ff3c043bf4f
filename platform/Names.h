#pragma once

#include <QString>

// The part of a file name before its first "."; empty for a name without one.
inline QString teamNameOf(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}
