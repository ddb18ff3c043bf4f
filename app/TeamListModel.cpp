/*
 * Keeps the team names sorted ignoring case and serves them to views as a flat, read-only list
 * whose rows can be dragged out as text. Each change to m_rows runs between the matching begin and
 * end calls, which views need to keep their indexes and selection right. Sorting and inserting
 * share lessIgnoringCase, because the binary search in addRow finds the right place only in rows
 * sorted by that same order.
 */
#include "TeamListModel.h"

#include "Failure.h"

#include <QMimeData>

#include <algorithm>

namespace {

const QString mimeType = QStringLiteral("application/x-dudozive-team");

bool lessIgnoringCase(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

int TeamListModel::rowCount(const QModelIndex &parent) const
{
    // Rows exist only under the invalid root index; a valid parent is a row, which has no
    // children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TeamListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows.at(index.row());
    return QVariant();
}

Qt::ItemFlags TeamListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

Qt::DropActions TeamListModel::supportedDragActions() const { return Qt::CopyAction; }

QStringList TeamListModel::mimeTypes() const { return {mimeType}; }

QMimeData *TeamListModel::mimeData(const QModelIndexList &indexes) const
{
    auto *mime = new QMimeData;
    QStringList names;
    for (const QModelIndex &index : indexes)
        names.append(data(index).toString());
    // Several names travel as UTF-8, one per line.
    mime->setData(mimeType, names.join(QLatin1Char('\n')).toUtf8());
    return mime;
}

void TeamListModel::setRows(QStringList rows)
{
    beginResetModel();
    // The list file is written sorted, so this is usually only a check.
    if (!std::is_sorted(rows.cbegin(), rows.cend(), lessIgnoringCase))
        std::stable_sort(rows.begin(), rows.end(), lessIgnoringCase);
    m_rows = std::move(rows);
    endResetModel();
}

int TeamListModel::addRow(const QString &row)
{
    // The place is after any equal rows: "Beta" added to alpha, beta, gamma gets index 2.
    const auto place = std::upper_bound(m_rows.cbegin(), m_rows.cend(), row, lessIgnoringCase);
    const int index = int(place - m_rows.cbegin());
    beginInsertRows(QModelIndex(), index, index);
    m_rows.insert(index, row);
    endInsertRows();
    return index;
}

QString TeamListModel::row(int index) const
{
    if (index < 0 || index >= m_rows.size())
        throw Failure::rangeCheck();
    return m_rows.at(index);
}

void TeamListModel::removeRowAt(int index)
{
    // Checked before beginRemoveRows, so a failure leaves no removal begun and unfinished.
    if (index < 0 || index >= m_rows.size())
        throw Failure::rangeCheck();
    beginRemoveRows(QModelIndex(), index, index);
    m_rows.removeAt(index);
    endRemoveRows();
}
