#pragma once

#include "platform/ProgramFolder.h"
#include "records/TeamTable.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QTimer>

class PickListDocument;

// The Team Table as its view shows it: it follows the team list's rows and
// the pick list. Thumbnails are decoded for the rows painted, one at a time
// between events, and cached.
class TeamTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Reads every listed team; fails as reading the layout does.
    TeamTableModel(const ProgramFolder &folder, const QAbstractItemModel &teamList, const PickListDocument &picks,
                   QObject *parent = nullptr);
    ~TeamTableModel() override;

    // The team of each row.
    static constexpr int teamRole = Qt::UserRole;
    static constexpr QSize thumbnailSize{40, 30};

    const QList<TeamTableColumn> &columns() const { return m_table.columns(); }
    // The row of the team list a shown row is.
    int listRow(int row) const { return int(m_table.shown().at(row)); }
    void setFilter(const QString &filter);
    QString status() const { return m_table.status(); }
    // The teams' files changed.
    void reread(const QStringList &teams);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    template <typename Change>
    void reset(Change change);
    void followTeamList();
    QVariant thumbnail(const QString &picture) const;
    void decodeNext();

    ProgramFolder m_folder;
    const QAbstractItemModel &m_teamList;
    const PickListDocument &m_picks;
    TeamTable m_table;
    int m_pictureColumn = 0;
    // By the picture's path; a null picture is one that could not be shown, its reason in m_pictureFailures.
    mutable QCache<QString, QImage> m_thumbnails;
    mutable QStringList m_pending;
    mutable QTimer m_decoder;
    QHash<QString, QString> m_pictureFailures;
};
