// A team's document without its panel: what it saves, when it asks first,
// and when it tells its panel to show the file anew.

#include "records/Layout.h"
#include "team/TeamDocument.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QSignalSpy>
#include <QTest>

// Lets a data column hold the scripted answer.
Q_DECLARE_METATYPE(Answer)

namespace {

const QByteArray original = crlfLines({"#rup", "-old", "<**********>"});
// Differs from the original in its mark and in its note, so a file mixed from both would match
// neither.
const QByteArray theirs = crlfLines({"!rup", "-theirs", "<**********>"});

// A document of alpha read against a layout of one check box and a memo, as its panel leaves it.
struct OpenAlpha
{
    // The order matters: the layout has to be there before read(), which sorts the file's lines by
    // its controls, and a document not set complete refuses to save.
    OpenAlpha()
    {
        folder.write(QStringLiteral("edit.dat"), layoutOf({"checkbox:Climbs", "memo"}));
        folder.write(QStringLiteral("alpha.rob"), original);
        document.layout() = Layout::read(folder.filePath(QStringLiteral("edit.dat")));
        document.read();
        document.setComplete();
    }

    // Stays above the document: members are made in the order declared, and the document's
    // initialiser takes the folder's store.
    TestFolder folder;
    TeamDocument document{folder.store(), QStringLiteral("alpha")};
};

} // namespace

class TeamDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void savesWhatIsShown_data();
    void savesWhatIsShown();
    void incompleteRefusesToSave();
    void followsTheStoresWrites_data();
    void followsTheStoresWrites();
};

void TeamDocumentTest::savesWhatIsShown_data()
{
    QTest::addColumn<bool>("changedMeanwhile");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("saved");

    // The answer in this row is not scripted, since the test queues one just for a file changed
    // meanwhile.
    QTest::newRow("unchanged: saved without a question") << false << Answer::No << true;
    QTest::newRow("changed meanwhile, No: kept") << true << Answer::No << false;
    QTest::newRow("changed meanwhile, Yes: replaced") << true << Answer::Yes << true;
}

void TeamDocumentTest::savesWhatIsShown()
{
    QFETCH(bool, changedMeanwhile);
    QFETCH(Answer, answer);
    QFETCH(bool, saved);
    ScriptedDialogs dialogs;
    OpenAlpha open;
    QCOMPARE(open.document.record().notes, QStringList{"-old"});
    if (changedMeanwhile) {
        // Written straight to disk, past the store, so the document can learn of it no sooner than
        // at its own save.
        open.folder.write(QStringLiteral("alpha.rob"), theirs);
        dialogs.answerQuestion(answer);
    }
    // A copy, so the added note reaches the document through save() alone, as a panel hands over
    // what it shows.
    TeamRecord shown = open.document.record();
    shown.notes.append(QStringLiteral("-new"));
    open.document.setModified(true);

    QCOMPARE(open.document.save(shown), saved);

    const QByteArray mine = crlfLines({"#rup", "-old", "-new", "<**********>"});
    // After No the other bytes stay whole. After Yes they are replaced, not merged: their "!rup"
    // and "-theirs" are gone.
    QCOMPARE(open.folder.read(QStringLiteral("alpha.rob")), saved ? mine : theirs);
    QCOMPARE(open.document.isModified(), !saved);
    QCOMPARE(dialogs.messages(), saved ? QStringList{"alpha.rob successfully saved"} : QStringList());
    // Empty also in the first row, where no answer was scripted, so that save asked nothing.
    QCOMPARE(dialogs.unanswered, QStringList());
}

// A document whose panel was not built whole lacks part of what the file holds.
void TeamDocumentTest::incompleteRefusesToSave()
{
    ScriptedDialogs dialogs;
    TestFolder folder;
    folder.write(QStringLiteral("alpha.rob"), original);
    TeamDocument document(folder.store(), QStringLiteral("alpha"));
    // Neither read() nor setComplete() has run. Saving the empty record here would wipe the mark
    // and the note from the file.
    QCOMPARE(failureOf([&] { document.save(TeamRecord()); }),
             QStringLiteral("alpha.rob was not saved: its record could not be shown whole"));
    QCOMPARE(folder.read(QStringLiteral("alpha.rob")), original);
}

void TeamDocumentTest::followsTheStoresWrites_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("told");

    QTest::newRow("other bytes written") << false << "alpha" << theirs << true;
    // "ALPHA" finds alpha.rob where no ALPHA.rob is.
    QTest::newRow("by its name in other letter case") << false << "ALPHA" << theirs << true;
    // A write counts by its bytes: showing the same content anew would gain nothing.
    QTest::newRow("the same bytes written") << false << "alpha" << original << false;
    QTest::newRow("another team written") << false << "bravo" << theirs << false;
    // Showing the file anew would throw away what the user has changed, so the panel is not told.
    QTest::newRow("a change of the user's is kept") << true << "alpha" << theirs << false;
}

void TeamDocumentTest::followsTheStoresWrites()
{
    QFETCH(bool, modified);
    QFETCH(QString, written);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, told);
    ScriptedDialogs dialogs;
    OpenAlpha open;
    open.document.setModified(modified);
    // The spy has to be connected before the signal below, as it records just what comes after.
    QSignalSpy changed(&open.document, &TeamDocument::changedOnDisk);

    open.folder.write(QStringLiteral("alpha.rob"), bytes);
    // Sent by hand, because the folder writes raw bytes past the store. The file is already
    // changed by now, so the document finds the new bytes when it looks.
    emit open.folder.store().teamsWritten({written});

    QCOMPARE(changed.size(), told ? 1 : 0);
}

// No widget is made here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TeamDocumentTest)
#include "tst_team_document.moc"
