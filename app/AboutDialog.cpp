#include "app/AboutDialog.h"

#include "app/Application.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <qdrawutil.h>

namespace {

// A panel with a lowered outer and a raised inner bevel, one pixel each.
class BevelPanel : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(298, 213);
    move(QGuiApplication::primaryScreen()->geometry().center() - rect().center());

    auto *panel = new BevelPanel(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(8, 8, 281, 161);

    auto *icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("programIcon"));
    icon->setGeometry(8, 8, 65, 57);
    icon->setScaledContents(true);
    icon->setPixmap(programIcon().pixmap(48, 48));

    auto *productName = new QLabel(QStringLiteral("Tavrin Videreda Zezuzud"), panel);
    productName->setObjectName(QStringLiteral("productName"));
    productName->move(88, 16);
    auto *version = new QLabel(QStringLiteral("Version: " DUDOZIVE_VERSION), panel);
    version->setObjectName(QStringLiteral("version"));
    version->move(88, 40);
    auto *comments = new QLabel(QStringLiteral("Comments"), panel);
    comments->setObjectName(QStringLiteral("comments"));
    comments->setWordWrap(true);
    comments->move(8, 104);

    auto *memo = new QPlainTextEdit(panel);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setGeometry(64, 104, 185, 49);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setBackgroundRole(QPalette::Button);
    memo->viewport()->setBackgroundRole(QPalette::Button);
    memo->setPlainText(QStringLiteral("A program for strategy and scouting.  \n"
                                      "Use with extreme caution.  Visit our \n"
                                      "website at https://dudozive.example.org"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(111, 180, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}
