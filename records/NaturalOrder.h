#pragma once

#include <QStringView>

// The order people expect of names and numbers: runs of digits compare by
// their value, whatever their length and leading zeros ("254" before "1678",
// "007" equal to "7"), everything else character by character ignoring case.
// Negative when a comes first, 0 for a tie, which the caller breaks by list order.
int naturalCompare(QStringView a, QStringView b);

inline bool naturalLess(QStringView a, QStringView b) { return naturalCompare(a, b) < 0; }
