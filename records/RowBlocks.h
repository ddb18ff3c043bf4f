#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

// A list of rows held in blocks of a few thousand, so that a row inserted or
// removed anywhere in a list of a million moves the rows of its block and one
// number per block, not half the list.
class RowBlocks
{
public:
    RowBlocks() = default;
    explicit RowBlocks(QStringList rows);

    qsizetype size() const { return m_size; }
    // index must be in the list; insert() also takes size(), to append.
    const QString &at(qsizetype index) const;
    void insert(qsizetype index, const QString &row);
    void removeAt(qsizetype index);

    // For rows that all satisfy before() up to some row and none after it (as
    // sorted rows do for "comes before x"), the index of the first that does not.
    template <typename Before>
    qsizetype partitionPoint(Before before) const
    {
        const auto block = std::partition_point(m_blocks.cbegin(), m_blocks.cend(),
                                                [&](const QStringList &rows) { return before(rows.constLast()); });
        if (block == m_blocks.cend())
            return m_size;
        return m_starts.at(block - m_blocks.cbegin())
            + (std::partition_point(block->cbegin(), block->cend(), before) - block->cbegin());
    }

    QStringList toList() const;
    // Every row moved out into one list, leaving this one empty.
    QStringList take();

    class const_iterator
    {
    public:
        const QString &operator*() const { return *m_row; }
        const_iterator &operator++()
        {
            if (++m_row == m_blockEnd)
                enter(m_block + 1);
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_row == other.m_row; }

    private:
        friend class RowBlocks;
        const_iterator(const QList<QStringList> *blocks, qsizetype block)
            : m_blocks(blocks)
        {
            enter(block);
        }
        // Past the last block, the end: no row.
        void enter(qsizetype block)
        {
            m_block = block;
            if (block < m_blocks->size()) {
                const QStringList &rows = m_blocks->at(block);
                m_row = rows.constData();
                m_blockEnd = m_row + rows.size();
            } else {
                m_row = m_blockEnd = nullptr;
            }
        }

        const QList<QStringList> *m_blocks;
        qsizetype m_block = 0;
        const QString *m_row = nullptr;
        const QString *m_blockEnd = nullptr;
    };
    const_iterator begin() const { return const_iterator(&m_blocks, 0); }
    const_iterator end() const { return const_iterator(&m_blocks, m_blocks.size()); }

private:
    // The block that holds index, or the last block for size().
    qsizetype blockOf(qsizetype index) const;
    void moveStarts(qsizetype fromBlock, qsizetype by);

    // None of them empty.
    QList<QStringList> m_blocks;
    // The index of each block's first row.
    QList<qsizetype> m_starts;
    qsizetype m_size = 0;
};
