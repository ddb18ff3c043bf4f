/*
 * Adapts a TeamList to Qt's model interface so that a view can show its rows and drag them out. A
 * change is first made in memory between Qt's begin and end calls and recorded only afterwards, so
 * a record that throws still leaves view and list agreeing. insertRow() and takeRowAt() do the
 * in-memory part without recording, which lets a rename join them into one record.
 */
#include "commands/TeamListModel.h"

#include <QMimeData>
#include <QScopeGuard>

TeamListModel::TeamListModel(const ProgramFolder &folder, QObject *parent)
    : QAbstractListModel(parent)
    , m_list(folder)
{
}

int TeamListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_list.size()); }

QVariant TeamListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_list.at(index.row());
    return QVariant();
}

Qt::ItemFlags TeamListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

// With copy alone offered, a drag does not end as a move, after which Qt's item views ask the
// model to remove the dragged rows.
Qt::DropActions TeamListModel::supportedDragActions() const { return Qt::CopyAction; }

QStringList TeamListModel::mimeTypes() const { return {teamNamesMimeType}; }

QMimeData *TeamListModel::mimeData(const QModelIndexList &indexes) const
{
    auto *mime = new QMimeData;
    QStringList names;
    for (const QModelIndex &index : indexes)
        names.append(data(index).toString());
    mime->setData(teamNamesMimeType, teamNamesToMime(names));
    return mime;
}

void TeamListModel::load()
{
    beginResetModel();
    // Whatever part of the list was read stays shown, also when reading failed.
    const auto reset = qScopeGuard([this] { endResetModel(); });
    m_list.load();
}

int TeamListModel::insertRow(const QString &row)
{
    const int index = int(m_list.insertionIndex(row));
    beginInsertRows(QModelIndex(), index, index);
    m_list.insert(row);
    endInsertRows();
    return index;
}

void TeamListModel::takeRowAt(int index)
{
    m_list.at(index); // fails for an index outside the list, before the view hears of it
    beginRemoveRows(QModelIndex(), index, index);
    m_list.removeAt(index);
    endRemoveRows();
}

int TeamListModel::addRow(const QString &row)
{
    const int index = insertRow(row);
    m_list.record({}, {row});
    return index;
}

void TeamListModel::addRows(const QStringList &rows)
{
    if (rows.isEmpty())
        return;
    beginResetModel();
    m_list.insertMany(rows);
    endResetModel();
    m_list.record({}, rows);
}

void TeamListModel::removeRowAt(int index)
{
    const QString row = m_list.at(index);
    takeRowAt(index);
    m_list.record({row}, {});
}

void TeamListModel::removeRows(const QStringList &rows)
{
    QStringList removed;
    // Each name is looked up afresh, since a removal shifts the rows after it; a name given twice
    // takes two equal rows if there are two.
    for (const QString &row : rows) {
        // The first of the rows equal to it, as a start takes a removal recorded.
        if (const int index = int(m_list.indexOf(row)); index >= 0) {
            takeRowAt(index);
            removed.append(row);
        }
    }
    if (!removed.isEmpty())
        m_list.record(removed, {});
}

int TeamListModel::replaceRowAt(int index, const QString &row)
{
    // The new place is found only after the old row is gone: in a, c, e, replacing a by d leaves
    // c, e and puts d at 1, not 2.
    takeRowAt(index);
    return insertRow(row);
}

void TeamListModel::renameRowAt(int index, const QString &row, const std::function<bool()> &undoElsewhere)
{
    const QString old = m_list.at(index);
    const int renamed = replaceRowAt(index, row);
    // The row is put back only once undoElsewhere() has succeeded, so that list and file stay in
    // step. The index renamed is the row's new place and holds only while no other row moves in
    // between.
    m_list.record({old}, {row}, [&] {
        if (!undoElsewhere())
            return false;
        replaceRowAt(renamed, old);
        return true;
    });
}
