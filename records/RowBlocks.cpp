/*
 * Keeps rows in blocks beside a parallel list of each block's first index. Lookups search the
 * starts for the block, then index into it; insert() and removeAt() change one block and shift the
 * starts behind it. Both lists must change together, and no block may stay empty, since
 * partitionPoint() reads each block's last row.
 */
#include "records/RowBlocks.h"

#include <iterator>

namespace {

// A block is split in two of these when it reaches twice as many rows: an
// insert moves at most as many rows as a block holds, and a list of a million
// keeps its blocks' starts in a few hundred numbers.
constexpr qsizetype blockRows = 2048;

// The strings left behind in the range are moved from, so the caller must drop them.
QStringList movedOut(QStringList &rows, qsizetype from, qsizetype to)
{
    return QStringList(std::make_move_iterator(rows.begin() + from), std::make_move_iterator(rows.begin() + to));
}

} // namespace

RowBlocks::RowBlocks(QStringList rows)
    : m_size(rows.size())
{
    // 5000 rows give blocks of 2048, 2048 and 904, starting at 0, 2048 and 4096.
    for (qsizetype from = 0; from < m_size; from += blockRows) {
        m_blocks.append(movedOut(rows, from, qMin(m_size, from + blockRows)));
        m_starts.append(from);
    }
}

qsizetype RowBlocks::blockOf(qsizetype index) const
{
    // With starts 0, 2048 and 4096, index 2048 finds the third start as the first one greater, so
    // block 1. Without blocks this gives -1, which is why insert() handles the empty list itself.
    return std::upper_bound(m_starts.cbegin(), m_starts.cend(), index) - m_starts.cbegin() - 1;
}

const QString &RowBlocks::at(qsizetype index) const
{
    const qsizetype block = blockOf(index);
    return m_blocks.at(block).at(index - m_starts.at(block));
}

void RowBlocks::moveStarts(qsizetype fromBlock, qsizetype by)
{
    for (qsizetype block = fromBlock; block < m_starts.size(); ++block)
        m_starts[block] += by;
}

void RowBlocks::insert(qsizetype index, const QString &row)
{
    if (m_blocks.isEmpty()) {
        m_blocks.append(QStringList{row});
        m_starts.append(0);
        m_size = 1;
        return;
    }
    const qsizetype block = blockOf(index);
    QStringList &rows = m_blocks[block];
    rows.insert(index - m_starts.at(block), row);
    ++m_size;
    moveStarts(block + 1, 1);
    if (rows.size() < 2 * blockRows)
        return;
    // At 4096 rows the back half becomes its own block. The reference rows is not used after the
    // insert below, which may move the blocks.
    QStringList back = movedOut(rows, blockRows, rows.size());
    rows.resize(blockRows);
    m_blocks.insert(block + 1, std::move(back));
    m_starts.insert(block + 1, m_starts.at(block) + blockRows);
}

void RowBlocks::removeAt(qsizetype index)
{
    qsizetype block = blockOf(index);
    m_blocks[block].removeAt(index - m_starts.at(block));
    --m_size;
    if (m_blocks.at(block).isEmpty()) {
        // The next block slides into this number, so the shift of the starts begins here and not
        // one further.
        m_blocks.removeAt(block);
        m_starts.removeAt(block);
    } else {
        ++block;
    }
    moveStarts(block, -1);
}

QStringList RowBlocks::toList() const
{
    QStringList rows;
    rows.reserve(m_size);
    for (const QStringList &block : m_blocks)
        rows.append(block);
    return rows;
}

QStringList RowBlocks::take()
{
    QStringList rows;
    rows.reserve(m_size);
    for (QStringList &block : m_blocks)
        std::move(block.begin(), block.end(), std::back_inserter(rows));
    *this = RowBlocks();
    return rows;
}
