/*
 * Presents the team table to Qt's views as a read-only table of draggable rows. Changes of the
 * team list, the picks, the filter and the sort order run inside reset(), so views drop their old
 * indexes. View rows count only the teams shown; m_table.shown() turns them into positions in the
 * team list. Pictures arrive later than their cells: data() queues a missing thumbnail,
 * decodeNext() decodes one per timer shot and caches it, and dataChanged makes the view ask again.
 */
#include "teamtable/TeamTableModel.h"

#include "picklist/PickCommands.h"
#include "picklist/PickListDocument.h"
#include "pictures/Thumbnail.h"
#include "platform/Failure.h"
#include "records/TeamList.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Thumbnails of a few thousand teams; the rows painted are the ones asked for.
constexpr qsizetype thumbnailBytes = 32 * 1024 * 1024;

const QColor markedBackground(255, 226, 128);

} // namespace

// The team list and the pick list are held by reference, so both must outlive the model.
TeamTableModel::TeamTableModel(const ProgramFolder &folder, const QAbstractItemModel &teamList,
                               const PickListDocument &picks, QObject *parent)
    : QAbstractTableModel(parent)
    , m_folder(folder)
    , m_teamList(teamList)
    , m_picks(picks)
    , m_table(folder)
    , m_thumbnails(thumbnailBytes)
{
    // Without a picture column the index stays 0 and goes unused, since only picture cells queue
    // thumbnails for decodeNext().
    const QList<TeamTableColumn> &columns = m_table.columns();
    for (int c = 0; c < columns.size(); ++c) {
        if (columns.at(c).kind == TeamTableColumn::Kind::Picture)
            m_pictureColumn = c;
    }
    m_table.setPicks(picks.picks());
    m_table.setTeams(teamsOf(teamList));

    // At interval 0 the timer fires once pending events are handled; being single shot, it decodes
    // one picture and then lets painting and input have their turn.
    m_decoder.setSingleShot(true);
    m_decoder.setInterval(0);
    connect(&m_decoder, &QTimer::timeout, this, &TeamTableModel::decodeNext);

    connect(&teamList, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        QStringList teams;
        for (int row = first; row <= last; ++row)
            teams.append(m_teamList.index(row, 0).data().toString());
        reset([&] { m_table.insertTeams(first, teams); });
    });
    // The rows are already gone from the list here, so only positions count: first 3 and last 5
    // remove 5 - 3 + 1 = 3 teams.
    connect(&teamList, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        reset([&] { m_table.removeTeams(first, last - first + 1); });
    });
    // Any other change of the rows.
    connect(&teamList, &QAbstractItemModel::modelReset, this, &TeamTableModel::followTeamList);
    connect(&teamList, &QAbstractItemModel::layoutChanged, this, &TeamTableModel::followTeamList);
    connect(&teamList, &QAbstractItemModel::dataChanged, this, &TeamTableModel::followTeamList);
    connect(&picks, &PickListDocument::changed, this, [this] { reset([this] { m_table.setPicks(m_picks.picks()); }); });
}

TeamTableModel::~TeamTableModel() = default;

// A full reset also covers a sort or filter that moves many rows at once. The window saves its
// selection on the signal before the change and restores it on the one after.
template <typename Change>
void TeamTableModel::reset(Change change)
{
    beginResetModel();
    change();
    // Rows no longer shown need no thumbnail; those painted next ask again.
    m_pending.clear();
    endResetModel();
}

void TeamTableModel::followTeamList()
{
    reset([this] { m_table.setTeams(teamsOf(m_teamList)); });
}

void TeamTableModel::setFilter(const QString &filter)
{
    reset([&] { m_table.setFilter(filter); });
}

// The cache is keyed by path, so old pictures must be forgotten before the rows are reread and
// lose their paths. Forgetting also drops the null picture of a failed file, which is then tried
// again.
void TeamTableModel::reread(const QStringList &teams)
{
    const auto forget = [this](const QString &team) {
        for (qsizetype i = 0; i < m_table.size(); ++i) {
            const TeamTableRow &row = m_table.row(i);
            if (row.team == team && !row.picture.isEmpty())
                m_thumbnails.remove(m_folder.resolve(row.picture));
        }
    };
    // The picture shown before and the one shown now may both have changed.
    for (const QString &team : teams)
        forget(team);
    reset([&] { m_table.reread(teams); });
    for (const QString &team : teams)
        forget(team);
}

int TeamTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.shown().size());
}

int TeamTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns().size());
}

// index.row() counts shown rows: if a filter leaves list positions 4 and 9, row 1 reads the team
// at position 9.
QVariant TeamTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const qsizetype listIndex = m_table.shown().at(index.row());
    const TeamTableRow &row = m_table.row(listIndex);
    const TeamTableColumn &column = m_table.columns().at(index.column());
    const bool marked =
        column.kind == TeamTableColumn::Kind::Ability && row.marks.value(column.number, Mark::None) == Mark::Marked;
    switch (role) {
    case Qt::DisplayRole:
        return m_table.text(listIndex, index.column());
    case teamRole:
        return row.team;
    case Qt::DecorationRole:
        if (column.kind == TeamTableColumn::Kind::Picture && !row.picture.isEmpty())
            return thumbnail(row.picture);
        return QVariant();
    case Qt::FontRole:
        if (marked) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::BackgroundRole:
        return marked ? QVariant(markedBackground) : QVariant();
    case Qt::ForegroundRole:
        return column.kind == TeamTableColumn::Kind::Team && !row.problem.isEmpty() ? QVariant(QColor(Qt::red))
                                                                                    : QVariant();
    case Qt::TextAlignmentRole:
        if (column.kind == TeamTableColumn::Kind::Ability || column.kind == TeamTableColumn::Kind::Notes)
            return int(Qt::AlignCenter);
        return QVariant();
    case Qt::ToolTipRole:
        switch (column.kind) {
        case TeamTableColumn::Kind::Team:
            return row.problem.isEmpty() ? QVariant() : QVariant(row.problem);
        case TeamTableColumn::Kind::Picture: {
            const QString failure = m_pictureFailures.value(m_folder.resolve(row.picture));
            return failure.isEmpty() ? row.picture : failure;
        }
        default:
            return column.heading;
        }
    default:
        return QVariant();
    }
}

QVariant TeamTableModel::thumbnail(const QString &picture) const
{
    const QString path = m_folder.resolve(picture);
    // A cached null picture means decoding failed. It must not be queued again: each decode
    // announces the column as changed, so a bad file would be decoded without end.
    if (const QImage *cached = m_thumbnails.object(path))
        return cached->isNull() ? QVariant() : QVariant(*cached);
    if (!m_pending.contains(path))
        m_pending.append(path);
    m_decoder.start();
    return QVariant();
}

void TeamTableModel::decodeNext()
{
    // reset() may have emptied the queue while the timer was running.
    if (m_pending.isEmpty())
        return;
    const QString path = m_pending.takeFirst();
    const qreal ratio = qApp->devicePixelRatio();
    QImage picture;
    try {
        // On a screen with ratio 2 this asks for 80 by 60 pixels, and setting the ratio makes them
        // draw in the space of 40 by 30.
        picture = ::thumbnail(path, (QSizeF(thumbnailSize) * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        m_pictureFailures.remove(path);
    } catch (const Failure &failure) {
        m_pictureFailures.insert(path, failure.messageAbout(path));
    }
    // A null picture has 0 bytes; a cost of at least 1 makes failures count towards the cache's
    // limit too.
    const qsizetype cost = qMax<qsizetype>(1, picture.sizeInBytes());
    m_thumbnails.insert(path, new QImage(std::move(picture)), cost);
    // Several rows may share the path and their positions are not kept with it, so the whole
    // picture column is announced.
    if (rowCount() > 0)
        emit dataChanged(index(0, m_pictureColumn), index(rowCount() - 1, m_pictureColumn), {Qt::DecorationRole});
    if (!m_pending.isEmpty())
        m_decoder.start();
}

QVariant TeamTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_table.columns().at(section).heading;
    return QVariant();
}

Qt::ItemFlags TeamTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

// The view passes column -1 while no heading is chosen for sorting.
void TeamTableModel::sort(int column, Qt::SortOrder order)
{
    reset([&] { m_table.sortBy(column, order); });
}

Qt::DropActions TeamTableModel::supportedDragActions() const { return Qt::CopyAction; }

QStringList TeamTableModel::mimeTypes() const { return {teamNamesMimeType}; }

// Teams go in the order their rows first appear in indexes; the caller owns the returned object.
QMimeData *TeamTableModel::mimeData(const QModelIndexList &indexes) const
{
    // A row's cells are dragged together: its team once.
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    QStringList teams;
    for (const int row : rows)
        teams.append(m_table.row(m_table.shown().at(row)).team);
    auto *mime = new QMimeData;
    mime->setData(teamNamesMimeType, teamNamesToMime(teams));
    return mime;
}
