#pragma once

#include "widgets/Dialogs.h"

#include <QDialog>

class QListView;

// The preview of a merge, "Merge Preview": its summary above a list of one
// line per team, Merge (the default) and Cancel. The list shows only the rows
// in sight, so ten thousand teams show as fast as ten.
class MergePreviewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MergePreviewDialog(const MergePreview &preview, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }

private:
    QListView *m_list;
};
