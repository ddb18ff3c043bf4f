/*
 * Shows one list of the pick list document to a view and turns drops on that view into changes of
 * the document. Reading goes through a copy of the entries, taken in refresh(); a drop never
 * touches that copy but calls the document's place(). The new rows appear once the owner calls
 * refresh() after the document's changed signal.
 */
#include "picklist/PickListModel.h"

#include "picklist/PickListDocument.h"
#include "records/TeamList.h"
#include "widgets/Guard.h"

#include <QColor>
#include <QFont>
#include <QMimeData>

PickListModel::PickListModel(PickListDocument &document, int list, QObject *parent)
    : QAbstractListModel(parent)
    , m_document(document)
    , m_list(list)
{
}

void PickListModel::refresh(const QSet<QString> &listed)
{
    // The copy is replaced between begin and end of a reset, so views drop their indexes and
    // selection; the owner has to select again.
    beginResetModel();
    m_entries = m_document.picks().entries(m_list);
    m_listed = listed;
    endResetModel();
}

int PickListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

QVariant PickListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    const PickEntry &entry = m_entries.at(index.row());
    switch (role) {
    // A declined team "254" in the first row that the team list lacks reads "1. 254 (not listed)
    // declined". Code that needs the bare name asks for teamRole.
    case Qt::DisplayRole: {
        QString text = QStringLiteral("%1. %2").arg(index.row() + 1).arg(entry.team);
        if (!m_listed.contains(entry.team))
            text += QStringLiteral(" (not listed)");
        if (entry.state == PickState::Declined)
            text += QStringLiteral(" declined");
        return text;
    }
    case teamRole:
        return entry.team;
    case Qt::FontRole: {
        QFont font;
        font.setStrikeOut(entry.state == PickState::Picked);
        font.setItalic(entry.state == PickState::Declined);
        return font;
    }
    case Qt::ForegroundRole:
        return entry.state == PickState::Picked ? QVariant(QColor(Qt::gray)) : QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags PickListModel::flags(const QModelIndex &index) const
{
    // Teams are dropped between rows, never onto one.
    if (!index.isValid())
        return m_document.isReadOnly() ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

// Copied, never moved: the document takes a team from where it stood, so
// the view must not remove the row a drag came from.
Qt::DropActions PickListModel::supportedDragActions() const { return Qt::CopyAction; }

Qt::DropActions PickListModel::supportedDropActions() const { return Qt::CopyAction; }

QStringList PickListModel::mimeTypes() const { return {teamNamesMimeType}; }

QMimeData *PickListModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList teams;
    // Takes the bare names through teamRole, since the display text has a number and notes added.
    for (const QModelIndex &index : indexes)
        teams.append(index.data(teamRole).toString());
    auto *mime = new QMimeData;
    mime->setData(teamNamesMimeType, teamNamesToMime(teams));
    return mime;
}

bool PickListModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &)
{
    const QStringList teams = teamNamesFromMime(data->data(teamNamesMimeType));
    if (teams.isEmpty())
        return false;
    // Must come before place(), which emits the document's changed signal before it returns.
    emit dropping(teams);
    // Row -1 means the drop was not between rows, so the teams go to the end: with 5 entries,
    // index 5.
    const qsizetype index = row < 0 ? m_entries.size() : row;
    guarded([&] { m_document.place(teams, m_list, index); });
    return true;
}
