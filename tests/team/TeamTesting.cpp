/*
 * Turns a team panel into lines of text a test can compare, and sends mouse events to its
 * controls. Clicks aim at the spot where a check box has its indicator, whatever the control's
 * kind.
 */
#include "tests/team/TeamTesting.h"

#include "team/ImageControl.h"
#include "team/TeamPanel.h"
#include "tests/support/Panels.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Near the control's left edge, where a check box has its indicator.
QPoint indicatorOf(const QWidget *control) { return QPoint(4, control->height() / 2); }

} // namespace

QStringList describe(const TeamPanel &team)
{
    QStringList lines;
    for (const QWidget *control : controlsOf(team)) {
        // A widget of none of these four kinds adds no line.
        if (const auto *box = qobject_cast<const QCheckBox *>(control)) {
            lines.append(QStringLiteral("checkbox %1 %2%3")
                             .arg(box->text(), box->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]"),
                                  box->font().bold() ? QStringLiteral(" bold") : QString()));
        } else if (const auto *image = qobject_cast<const ImageControl *>(control)) {
            lines.append(image->hasPicture() ? QStringLiteral("image [picture]") : QStringLiteral("image [ ]"));
        } else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control)) {
            // Line breaks become bars so that a memo stays one entry.
            lines.append(QStringLiteral("memo ") + memo->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('|')));
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(control)) {
            lines.append(QStringLiteral("edit ") + edit->text());
        }
    }
    return lines;
}

void click(QWidget *control, Qt::MouseButton button)
{
    QWidget *window = control->window();
    // A window already visible is left as it is. A new one must be exposed before it can be relied
    // on to take the click.
    if (!window->isVisible()) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("the panel was not shown");
    }
    QTest::mouseClick(control, button, {}, indicatorOf(control));
}

// Unlike click(), this does not show the window, so a first click() should come before it.
void secondClickOfPair(QWidget *control, Qt::MouseButton button)
{
    QTest::mouseDClick(control, button, {}, indicatorOf(control));
    // Buttons act on release, so without this a check box would stay pressed and not toggle.
    QTest::mouseRelease(control, button, {}, indicatorOf(control));
}
