#pragma once

#include "records/PickList.h"

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>

class PickListDocument;

// One of the three lists of the pick list, as its view shows it. Teams are
// dragged out of it and dropped into it; the document keeps every team on
// one list only.
class PickListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    PickListModel(PickListDocument &document, int list, QObject *parent = nullptr);

    // The team of each row.
    static constexpr int teamRole = Qt::UserRole;

    // Shows the list as the document now holds it, with the teams the team list now holds.
    void refresh(const QSet<QString> &listed);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // Before the dropped teams are placed, so the view can select them once they are.
    void dropping(const QStringList &teams);

private:
    PickListDocument &m_document;
    int m_list;
    // As last refreshed, so the view never sees a change it was not told of.
    QList<PickEntry> m_entries;
    QSet<QString> m_listed;
};
