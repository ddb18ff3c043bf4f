#pragma once

#include "Failure.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <limits>

// Whole-number conversion as the program's files need it: leading blanks and
// a sign are allowed, nothing may follow the digits.
int StrToInt(const QString &text);

// A growable list whose every index is checked, as the program's lists are.
template <typename T>
class GrowList
{
public:
    void append(const T &value) { m_items.append(value); }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }

    T &operator[](qsizetype index)
    {
        check(index);
        return m_items[index];
    }
    const T &operator[](qsizetype index) const
    {
        check(index);
        return m_items[index];
    }

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    void check(qsizetype index) const
    {
        if (index < 0 || index >= m_items.size())
            throw Failure::rangeCheck();
    }

    QList<T> m_items;
};

// A slot number kept in one byte; larger numbers are a range error.
inline std::uint8_t toSlotNumber(qsizetype slot)
{
    if (slot < 0 || slot > std::numeric_limits<std::uint8_t>::max())
        throw Failure::rangeCheck();
    return std::uint8_t(slot);
}
