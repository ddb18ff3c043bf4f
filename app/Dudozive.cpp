#include "app/AboutDialog.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/ProgramLock.h"
#include "platform/FileServices.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QFileInfo>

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
        // The command as it was typed, so the advice works from where the user is.
        std::fprintf(stderr,
                     "Dudozive needs a display, and none is available (DISPLAY is not set).\n"
                     "To run it without one, start it on a virtual display (xvfb-run is in the Debian package xvfb):\n"
                     "  xvfb-run -a %s\n",
                     argc > 0 ? argv[0] : "Dudozive");
        return 2;
    }
    QApplication app(argc, argv);
    setUpApplication();
    QtDialogs realDialogs;
    setDialogs(&realDialogs);

    const ProgramFolder folder(QCoreApplication::applicationDirPath(),
                               QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // Before the team list is touched: a copy that may not run leaves every file as it is.
    ProgramLock lock(folder);
    if (!lock.acquire())
        return 1;
    // Once the lock is ours, no other copy is writing: what a killed write left is nobody's.
    FileServices::removeLeftTemporaryFiles(folder);
    MainWindow mainWindow(folder);
    AboutDialog aboutDialog;
    mainWindow.setAboutDialog(&aboutDialog);
    QObject::connect(&mainWindow, &MainWindow::closed, &app, &QCoreApplication::quit);
    mainWindow.show();
    return app.exec();
}
