#include "TeamTesting.h"

#include "ImageControl.h"
#include "TeamUnit.h"
#include "TestFolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Failure &failure) {
        return failure.message();
    }
    return QStringLiteral("<no failure>");
}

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

QStringList describe(const tTeam &team)
{
    QStringList lines;
    for (const QPointer<QWidget> &control : team.Controls) {
        if (const auto *box = qobject_cast<const QCheckBox *>(control.data())) {
            lines.append(QStringLiteral("checkbox %1 %2%3")
                              .arg(box->text(), box->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]"),
                                   box->font().bold() ? QStringLiteral(" bold") : QString()));
        } else if (qobject_cast<const ImageControl *>(control.data())) {
            lines.append(QStringLiteral("image ") + team.PictureFile);
        } else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control.data())) {
            lines.append(QStringLiteral("memo ") + memo->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('|')));
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(control.data())) {
            lines.append(QStringLiteral("edit ") + edit->text());
        } else {
            lines.append(QStringLiteral("-"));
        }
    }
    return lines;
}

QCheckBox *checkBoxOf(const tTeam &team, int n) { return qobject_cast<QCheckBox *>(team.Controls[team.CheckBoxes[n]]); }

QLineEdit *editOf(const tTeam &team, int n) { return qobject_cast<QLineEdit *>(team.Controls[team.Edits[n]]); }

QPlainTextEdit *memoOf(const tTeam &team) { return qobject_cast<QPlainTextEdit *>(team.Controls[team.MemoSlot]); }

ImageControl *imageOf(const tTeam &team) { return qobject_cast<ImageControl *>(team.Controls[team.ImageSlot]); }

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
