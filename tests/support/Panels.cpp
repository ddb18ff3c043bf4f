/*
 * Looks up widgets in a built panel or window by type and object name, without changing anything.
 * Panel lookups stop at direct children, while panelsOf() searches a window at all depths. The
 * pointers returned still belong to the panel or window.
 */
#include "tests/support/Panels.h"

#include "team/ImageControl.h"
#include "team/TeamPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

template <typename Control>
Control *lastOf(const QWidget &panel, const QString &name)
{
    // Several controls may share one name, so all are fetched and the last is taken.
    const QList<Control *> found = panel.findChildren<Control *>(name, Qt::FindDirectChildrenOnly);
    return found.isEmpty() ? nullptr : found.constLast();
}

} // namespace

QCheckBox *checkBoxOf(const QWidget &panel, int n)
{
    return panel.findChild<QCheckBox *>(QStringLiteral("checkBox%1").arg(n), Qt::FindDirectChildrenOnly);
}

QLineEdit *editOf(const QWidget &panel, int n)
{
    return panel.findChild<QLineEdit *>(QStringLiteral("edit%1").arg(n), Qt::FindDirectChildrenOnly);
}

QPlainTextEdit *memoOf(const QWidget &panel) { return lastOf<QPlainTextEdit>(panel, QStringLiteral("memo")); }

ImageControl *imageOf(const QWidget &panel) { return lastOf<ImageControl>(panel, QStringLiteral("image")); }

QList<QWidget *> controlsOf(const QWidget &panel)
{
    // Children are kept in the order they were made, which is the layout's.
    QList<QWidget *> controls;
    for (QObject *child : panel.children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // The cast gives null for children that are not widgets, and widgets without a name are
        // not counted as controls.
        if (widget && !widget->objectName().isEmpty())
            controls.append(widget);
    }
    return controls;
}

bool hasControls(const QWidget &panel) { return !controlsOf(panel).isEmpty(); }

QList<TeamPanel *> panelsOf(const QWidget &window) { return window.findChildren<TeamPanel *>(); }
