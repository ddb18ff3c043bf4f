#include "platform/Failure.h"
#include "team/TeamPanel.h"
#include "tests/golden/GoldenCases.h"
#include "tests/support/ScriptedDialogs.h"

#include <QTest>

class TestGoldenPanel : public QObject
{
    Q_OBJECT

private slots:
    void savesWhatItSavedBefore();
};

// The panel, now only showing a record, saves every file as it did when it
// read and wrote the file itself.
void TestGoldenPanel::savesWhatItSavedBefore()
{
    const QString report = compareWithGolden([](const GoldenCase &, const TestFolder &folder) {
        ScriptedDialogs dialogs;
        try {
            TeamPanel panel(folder.store(), QStringLiteral("team"));
            panel.build();
            panel.save();
            // The save's message, not what the build said of a picture it could not show. The panel
            // saves to its own team's file, where the golden file's run saved a copy.
            QStringList messages;
            for (const ScriptedDialogs::Shown &shown : dialogs.shown) {
                if (shown.kind == ScriptedDialogs::Kind::Message)
                    messages.append(shown.text);
            }
            QString message = messages.join(u'\n');
            message.replace(QLatin1String("team.rob"), QLatin1String("out.rob"));
            return std::optional(GoldenResult{false, message, folder.read(QStringLiteral("team.rob"))});
        } catch (const Failure &failure) {
            return std::optional(GoldenResult{true, failure.message(), {}});
        }
    });
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

QTEST_MAIN(TestGoldenPanel)
#include "tst_golden_panel.moc"
