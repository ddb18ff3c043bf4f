/*
 * Builds the About window from fixed positions, most of it inside a sunken panel, and supplies the
 * program's icon. The constructor fills in all the content once, and OK merely hides the window,
 * so TForm1::About1Click() can show the same object again.
 */
#include "Unit2.h"

#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

QIcon programIcon() { return QIcon(QStringLiteral(":/dudozive.png")); }

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(298, 213);
    // Needs the fixed size set just before. On a 1920 x 1080 screen the centres are 959, 539 and
    // 148, 106, so the window goes to 811, 433.
    move(QGuiApplication::primaryScreen()->geometry().center() - rect().center());

    auto *panel = new QFrame(this);
    panel->setGeometry(8, 8, 281, 161);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setGeometry(8, 8, 65, 57);
    // Stretches the picture to the label, so 48 x 48 is drawn as 65 x 57, slightly wider than
    // high.
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(programIcon().pixmap(48, 48));

    ProductName = new QLabel(QStringLiteral("Tavrin Videreda Zezuzud"), panel);
    ProductName->move(88, 16);
    Version = new QLabel(QStringLiteral("Version: 3.7.3.17"), panel);
    Version->move(88, 40);
    Comments = new QLabel(QStringLiteral("Comments"), panel);
    Comments->setWordWrap(true);
    Comments->move(8, 104);

    Memo1 = new QPlainTextEdit(panel);
    Memo1->setGeometry(64, 104, 185, 49);
    // The text cannot be edited but can still be selected and copied.
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setBackgroundRole(QPalette::Button);
    Memo1->viewport()->setBackgroundRole(QPalette::Button);
    Memo1->setPlainText(QStringLiteral("A program for strategy and scouting.  \n"
                                       "Use with extreme caution.  Visit our \n"
                                       "website at https://dudozive.example.org"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::OKButtonClick() { hide(); }
