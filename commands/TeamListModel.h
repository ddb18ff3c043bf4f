#pragma once

#include "records/TeamList.h"

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

// The team list as the main window's list view shows it. Rows can be dragged
// out but nothing is dropped in.
class TeamListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TeamListModel(const ProgramFolder &folder, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    QStringList rows() const { return m_list.rows(); }
    // See TeamList::load() and TeamList::save().
    void load();
    void save() { m_list.save(); }
    // Every change below is recorded once it is made (see TeamList::record());
    // a failed write is raised with the change made and pending.

    // Inserts a row in its sorted place and returns its index.
    int addRow(const QString &row);
    // Inserts the rows in one go, as addRow() one after another would; the
    // view is reset once and the rows recorded at once.
    void addRows(const QStringList &rows);
    // Fails with "Range check error" for an index outside the list.
    QString row(int index) const { return m_list.at(index); }
    // See TeamList::indexOf().
    int indexOf(const QString &row) const { return int(m_list.indexOf(row)); }
    void removeRowAt(int index);
    // Takes one row equal to each of rows off the list, in one go; rows not listed are passed over.
    void removeRows(const QStringList &rows);
    // Replaces row index by row, in its sorted place. When the change cannot
    // be recorded, undoElsewhere() is asked to undo what went with it (the
    // file's rename): if it has (true), the old row is put back too and
    // nothing stays pending; the failure is raised either way.
    void renameRowAt(int index, const QString &row, const std::function<bool()> &undoElsewhere);

private:
    int insertRow(const QString &row);
    void takeRowAt(int index);
    // Takes row index out and puts row in its sorted place; returns that place.
    int replaceRowAt(int index, const QString &row);

    TeamList m_list;
};
