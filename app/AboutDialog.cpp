#include "app/AboutDialog.h"

#include "app/Application.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <qdrawutil.h>

#include <algorithm>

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

// The font at the largest size, up to its own, at which every text fits its
// width: "MS Sans Serif" is seldom installed, and the fonts that stand in for
// it are wider, which cut "Comments" and wrapped the memo's lines.
QFont fittingFont(QFont font, const QList<QPair<QString, int>> &textsAndWidths)
{
    qreal scale = 1;
    for (const auto &[text, width] : textsAndWidths)
        scale = std::min(scale, qreal(width) / std::max(1, QFontMetrics(font).horizontalAdvance(text)));
    if (scale < 1)
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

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
    const QString commentsText = QStringLiteral("Comments");
    const QStringList memoLines = {QStringLiteral("A program for strategy and scouting.  "),
                                   QStringLiteral("Use with extreme caution.  Visit our "),
                                   QStringLiteral("website at https://dudozive.example.org")};
    const QRect memoBounds(64, 104, 185, 49);
    // The comments end where the memo starts; the memo's lines are drawn without margins.
    QList<QPair<QString, int>> widths{{commentsText, memoBounds.left() - 8 - 1}};
    for (const QString &line : memoLines)
        widths.append({line, memoBounds.width() - 1});
    const QFont commentsFont = fittingFont(font(), widths);

    auto *comments = new QLabel(commentsText, panel);
    comments->setObjectName(QStringLiteral("comments"));
    comments->setWordWrap(true);
    comments->setFont(commentsFont);
    comments->setGeometry(8, 104, memoBounds.left() - 8, memoBounds.height());
    comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Its three lines show whole, so it needs no scroll bars.
    auto *memo = new QPlainTextEdit(panel);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setGeometry(memoBounds);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setBackgroundRole(QPalette::Button);
    memo->viewport()->setBackgroundRole(QPalette::Button);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(commentsFont);
    memo->document()->setDocumentMargin(0);
    memo->setPlainText(memoLines.join(u'\n'));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(111, 180, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}
