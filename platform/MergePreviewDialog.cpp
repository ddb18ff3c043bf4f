/*
 * Shows a merge's summary and its list of changes and closes with the user's answer; it merges
 * nothing itself, so the caller has to act on the accepted or rejected result.
 */
#include "platform/MergePreviewDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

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
    // A view does not own its model, so the list is made its parent and the two go together.
    m_list->setModel(new QStringListModel(preview.lines, m_list));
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
    // The list was created before the buttons and would otherwise come first for the focus; with
    // it here, Enter or Space presses Merge.
    merge->setFocus();
}
