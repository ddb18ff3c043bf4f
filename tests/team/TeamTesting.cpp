#include "TeamTesting.h"

#include "ImageControl.h"
#include "TeamPanel.h"
#include "TestFolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

QByteArray layoutOf(const QStringList &controls, const QByteArray &size)
{
    QList<QByteArray> lines = {size};
    int top = 18;
    for (const QString &control : controls) {
        const QByteArray kind = control.section(QLatin1Char(':'), 0, 0).toLatin1();
        lines.append(kind);
        if (kind != "checkbox" && kind != "image" && kind != "memo" && kind != "edit")
            continue;
        lines.append({"8", QByteArray::number(top), "150", "17"});
        top += 19;
        if (kind == "image")
            lines.append("picture");
        else if (kind != "memo")
            lines.append(control.section(QLatin1Char(':'), 1).toLatin1());
    }
    return crlfLines(lines);
}

QStringList describe(const TeamPanel &team)
{
    QStringList lines;
    for (const QWidget *control : team.slotControls()) {
        if (const auto *box = qobject_cast<const QCheckBox *>(control)) {
            lines.append(QStringLiteral("checkbox %1 %2%3")
                              .arg(box->text(), box->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]"),
                                   box->font().bold() ? QStringLiteral(" bold") : QString()));
        } else if (qobject_cast<const ImageControl *>(control)) {
            lines.append(QStringLiteral("image ") + team.pictureFile());
        } else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control)) {
            lines.append(QStringLiteral("memo ") + memo->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('|')));
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(control)) {
            lines.append(QStringLiteral("edit ") + edit->text());
        } else {
            lines.append(QStringLiteral("-"));
        }
    }
    return lines;
}

void click(QWidget *control, Qt::MouseButton button)
{
    QWidget *window = control->window();
    if (!window->isVisible()) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("the panel was not shown");
    }
    QTest::mouseClick(control, button, {}, QPoint(4, control->height() / 2));
}
