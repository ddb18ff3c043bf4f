#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The About window, shown without being modal.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QLabel *ProgramIcon;
    QLabel *ProductName;
    QLabel *Version;
    QLabel *Comments;
    QPlainTextEdit *Memo1;
    QPushButton *OKButton;

    void OKButtonClick();
};

// The program's picture, also its window icon.
QIcon programIcon();
