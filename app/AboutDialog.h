#pragma once

#include <QDialog>

// The About window, shown without being modal; OK hides it.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};
