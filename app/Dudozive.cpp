#include "Dialogs.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>

#include <cstdio>

namespace {

// Qt aborts without a display; say plainly what to do instead.
bool displayAvailable()
{
#ifdef Q_OS_LINUX
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fputs("Dudozive needs a display, and none is available (DISPLAY is not set).\n"
                   "To run it without one, start it on a virtual display:\n"
                   "  xvfb-run -a ./Dudozive\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Videreda Zezuzud"));
    QApplication::setWindowIcon(programIcon());
    // The program ends when the main window closes, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);
    QtDialogs realDialogs;
    setDialogs(&realDialogs);

    TForm1 Form1(QCoreApplication::applicationDirPath());
    TAboutBox AboutBox;
    Form1.setAboutBox(&AboutBox);
    QObject::connect(&Form1, &TForm1::closed, &app, &QCoreApplication::quit);
    Form1.show();
    return app.exec();
}
