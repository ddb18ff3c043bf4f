// The program's start as its entry does it, for the start-up benchmark:
//   bench_startup_launcher PROGRAM_FOLDER TEAMS
// checks that the list shows TEAMS rows and prints the steady clock, in nanoseconds, once the main window is first
// painted, so the benchmark that started it can time it from before exec.

#include "app/AboutDialog.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "bench/Harness.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QApplication>

#include <chrono>
#include <cstdio>

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    require(argc == 3, QStringLiteral("usage: bench_startup_launcher PROGRAM_FOLDER TEAMS"));
    QApplication app(argc, argv);
    setUpApplication();
    // Scripted, so a failure at start is reported here instead of waiting in a message box.
    ScriptedDialogs dialogs;

    MainWindow mainWindow(ProgramFolder(QString::fromLocal8Bit(argv[1])));
    AboutDialog aboutDialog;
    mainWindow.setAboutDialog(&aboutDialog);
    auto *teams = mainWindow.findChild<QAbstractItemView *>(QStringLiteral("teams"));
    require(teams != nullptr, QStringLiteral("the main window has no team list"));
    showUntilPainted(mainWindow, *teams->viewport());
    const auto shown = std::chrono::steady_clock::now().time_since_epoch();

    require(dialogs.messages().isEmpty(), QStringLiteral("start-up failed: ") + dialogs.messages().join(u' '));
    require(teams->model()->rowCount() == QByteArray(argv[2]).toInt(),
            QStringLiteral("start-up listed the wrong number of teams"));
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));
    return 0;
}
