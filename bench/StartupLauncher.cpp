// The program's start as its entry does it, for the start-up benchmark:
//   bench_startup_launcher PROGRAM_FOLDER TEAMS
// checks that the list shows TEAMS rows and prints the steady clock, in nanoseconds, once the main window is first
// painted, so the benchmark that started it can time it from before exec.

#include "Dialogs.h"
#include "Harness.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>
#include <QListView>

#include <chrono>
#include <cstdio>

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    require(argc == 3, QStringLiteral("usage: bench_startup_launcher PROGRAM_FOLDER TEAMS"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Videreda Zezuzud"));
    QApplication::setWindowIcon(programIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    // Scripted, so a failure at start is reported here instead of waiting in a message box.
    ScriptedDialogs dialogs;

    TForm1 form(QString::fromLocal8Bit(argv[1]));
    TAboutBox aboutBox;
    form.setAboutBox(&aboutBox);
    showUntilPainted(form, *form.Teams->viewport());
    const auto shown = std::chrono::steady_clock::now().time_since_epoch();

    require(dialogs.messages().isEmpty(), QStringLiteral("start-up failed: ") + dialogs.messages().join(u' '));
    require(form.Teams->model()->rowCount() == QByteArray(argv[2]).toInt(),
            QStringLiteral("start-up listed the wrong number of teams"));
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));
    return 0;
}
