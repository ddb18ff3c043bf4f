/*
 * Asks whether to go ahead with a merge, showing its summary and its lines. The list reads its
 * rows from a small model over the preview, which makes a line when the list asks for its text.
 * Merge and Cancel end the dialog as accepted or rejected, which is the answer to whoever runs it.
 */
#include "widgets/MergePreviewDialog.h"

#include <QAbstractListModel>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// The preview's lines, each made when the list shows it.
class PreviewLines : public QAbstractListModel
{
public:
    PreviewLines(const MergePreview &preview, QObject *parent)
        : QAbstractListModel(parent)
        , m_preview(preview)
    {
    }

    // Rows have no children, as in any flat model. The count is capped before the cast:
    // 3,000,000,000 lines show as 2,147,483,647 rows instead of a wrapped number.
    int rowCount(const QModelIndex &parent) const override
    {
        // A list view counts its rows in an int.
        return parent.isValid() ? 0 : int(qMin<qsizetype>(m_preview.count, std::numeric_limits<int>::max()));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_preview.line(index.row());
    }

private:
    MergePreview m_preview;
};

} // namespace

MergePreviewDialog::MergePreviewDialog(const MergePreview &preview, QWidget *parent)
    : QDialog(parent)
    , m_list(new QListView(this))
{
    setWindowTitle(QStringLiteral("Merge Preview"));
    auto *summary = new QLabel(preview.summary, this);
    summary->setObjectName(QStringLiteral("summary"));
    m_list->setObjectName(QStringLiteral("changes"));
    // Rows of one height are laid out without measuring each one.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not own its model, so the list is made the parent and deletes it.
    m_list->setModel(new PreviewLines(preview, m_list));
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *merge = buttons->addButton(QStringLiteral("Merge"), QDialogButtonBox::AcceptRole);
    merge->setObjectName(QStringLiteral("merge"));
    merge->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(520, 400);
    merge->setFocus();
}
