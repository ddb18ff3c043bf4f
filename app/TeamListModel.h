#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The rows of the main team list, kept in ascending order ignoring case;
// duplicates are allowed. Rows can be dragged out but nothing is dropped in.
class TeamListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    const QStringList &rows() const { return m_rows; }
    // Replaces every row, sorting once.
    void setRows(QStringList rows);
    // Inserts a row in its sorted place and returns its index.
    int addRow(const QString &row);
    // Fails with "Range check error" for an index outside the list.
    QString row(int index) const;
    void removeRowAt(int index);

private:
    QStringList m_rows;
};
