/*
 * Checks three layers: the scripted dialogs that other tests rely on, the guard that turns
 * exceptions into error dialogs, and the Qt dialogs themselves. The scripted tests queue answers,
 * call through dialogs() and compare what was recorded. The Qt tests call QtDialogs directly;
 * since such a call blocks until its dialog closes, they first arm whenModal() with a handler that
 * inspects the dialog and then closes it. Values noted by the handler are compared only after the
 * call has returned.
 */
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFolder.h"
#include "widgets/Guard.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

// Makes the type usable as a column of a test table. The macro belongs at global scope, outside
// the unnamed namespace below.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// "Kind: text" for each interaction, so the order and kinds compare as one list.
QStringList describe(const QList<ScriptedDialogs::Shown> &shown)
{
    // Indexed by the number of the kind, so the names have to stand in the order of
    // ScriptedDialogs::Kind, and a new kind needs its name at the same place.
    static const char *const names[] = {"Input",       "Message",  "Error",  "Question", "OpenFile",
                                        "OpenPicture", "Progress", "Folder", "Preview"};
    QStringList lines;
    for (const ScriptedDialogs::Shown &s : shown)
        lines.append(QString::fromLatin1(names[int(s.kind)]) + QLatin1String(": ") + s.text);
    return lines;
}

// Runs handle on the modal dialog the next call opens, once it is up.
void whenModal(std::function<void(QWidget *)> handle)
{
    // A modal dialog runs its own event loop inside the blocking call, and this timer fires in
    // that loop. It has to be started before the call, and each start serves one dialog.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, handle] {
        // While no modal dialog is up the timer just fires again, every 10 ms, so a dialog that is
        // slow to open is still caught.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The timer is deleted later, not at once, because the lambda now running belongs to its
        // connection.
        timer->deleteLater();
        // Stopped before the handler runs: a handler that processes events itself, as
        // qtPictureFilterIgnoresCase() does while it waits, would otherwise be started a second
        // time.
        timer->stop();
        handle(modal);
    });
    timer->start(10);
}

// Counts the call before it throws, so a test can tell a method that ran and failed from one that
// was never called.
class Robot
{
public:
    int steps = 0;
    void failHalfWay()
    {
        ++steps;
        throw Failure::rangeCheck();
    }
};

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void qtFileFilter_data();
    void qtFileFilter();

    void scriptedAnswersInOrder();
    void scriptedRecordsShownInOrder();
    void scriptedCancelsUnanswered_data();
    void scriptedCancelsUnanswered();
    void scriptedClearForgetsShown();
    void scriptedRestoresPreviousDialogs();

    void guardShowsFailure_data();
    void guardShowsFailure();
    void guardKeepsWorkDoneBeforeFailure();
    void guardedSlotRunsMethod();

    void qtInputQuery_data();
    void qtInputQuery();
    void qtMessages_data();
    void qtMessages();
    void qtAsk_data();
    void qtAsk();
    void qtOpenFile();
    void qtOpenFileCancelled();
    void qtPictureFilterIgnoresCase();
    void qtConfirmMerge_data();
    void qtConfirmMerge();
    void qtChooseFolder_data();
    void qtChooseFolder();
    void scriptedMergeAndFolder();
};

// QTest runs this once, before the other tests.
void TestDialogs::initTestCase()
{
    // qtMessages() expects this name as the title of the message boxes.
    QCoreApplication::setApplicationName(QStringLiteral("Videreda Zezuzud"));
    // The widget dialogs, which a test can drive, on every platform.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

// The input is name and patterns in turn, split by bars; the output is Qt's form, with the
// patterns in brackets and two semicolons between entries.
void TestDialogs::qtFileFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");

    // The pattern *.* becomes a plain *, which also takes in names without a dot. A pattern with a
    // star in its middle passes through as it is.
    QTest::newRow("robot files")
        << "Robot Files|*.rob|Text Files|*.txt|All Files|*.*|Brennic Sucks Files|TOE*.sux"
        << "Robot Files (*.rob);;Text Files (*.txt);;All Files (*);;Brennic Sucks Files (TOE*.sux)";
    // Semicolons between the patterns of one entry become spaces, as Qt separates them, and the
    // case of the extensions is kept.
    QTest::newRow("several patterns") << "Bitmaps|*.BMP|All Images|*.BMP;*.GIF;*.JPG"
                                      << "Bitmaps (*.BMP);;All Images (*.BMP *.GIF *.JPG)";
    QTest::newRow("one entry") << "Pictures|*.jpg"
                               << "Pictures (*.jpg)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDialogs::qtFileFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    // The colons reach the free function, which this test method of the same name would otherwise
    // hide.
    QCOMPARE(::qtFileFilter(filter), expected);
}

// Each kind of dialog has a queue of its own. The calls mix the kinds, and each still gets the
// next answer of its kind: the inputs give first, nothing, third, whatever comes between them. A
// queued nullopt is an answer too, a cancel, and so does not count as unanswered.
void TestDialogs::scriptedAnswersInOrder()
{
    ScriptedDialogs scripted;
    scripted.answerInput(QStringLiteral("first"));
    scripted.answerInput(std::nullopt);
    scripted.answerInput(QStringLiteral("third"));
    scripted.answerQuestion(Answer::No);
    scripted.answerQuestion(Answer::Yes);
    scripted.answerOpenFile(QStringLiteral("a.rob"));
    scripted.answerOpenFile(std::nullopt);
    scripted.answerOpenPicture(QStringLiteral("p.jpg"));

    // Gives the scripted object above, which puts itself in place when it is made.
    Dialogs &d = dialogs();
    QCOMPARE(d.inputQuery("New Team", "Name", ""), std::optional<QString>("first"));
    // The queued No is returned although the default is Yes.
    QCOMPARE(d.ask("Sure?", true, Answer::Yes), Answer::No);
    QCOMPARE(d.inputQuery("New Team", "Name", ""), std::optional<QString>());
    QCOMPARE(d.openFile({}), std::optional<QString>("a.rob"));
    QCOMPARE(d.ask("Sure?", false, Answer::Yes), Answer::Yes);
    QCOMPARE(d.openPicture("Pictures|*.jpg", "/pictures"), std::optional<QString>("p.jpg"));
    QCOMPARE(d.inputQuery("New Team", "Name", ""), std::optional<QString>("third"));
    QCOMPARE(d.openFile({}), std::optional<QString>());
    QVERIFY(scripted.unanswered.isEmpty());
}

// Dialogs with no answer queued, such as both file dialogs and the second input here, are recorded
// as well. The text kept depends on the kind: the starting value of an input, the filter of a file
// dialog, the words of a message, error or question.
void TestDialogs::scriptedRecordsShownInOrder()
{
    ScriptedDialogs scripted;
    scripted.answerInput(QStringLiteral("beta"));
    scripted.answerQuestion(Answer::Yes);

    Dialogs &d = dialogs();
    d.inputQuery("Rename", "New name", "alpha");
    d.showMessage("alpha.rob successfully saved");
    d.showError("edit.dat: File not found");
    d.ask("Delete alpha?", true, Answer::No);
    FileOpenOptions options;
    options.filter = "Robot Files|*.rob";
    options.directory = "/teams";
    d.openFile(options);
    // Holds the folder of the latest file dialog, so it is checked before openPicture() replaces
    // it.
    QCOMPARE(scripted.dialogDirectory, QStringLiteral("/teams"));
    d.openPicture("Pictures|*.jpg", "/pictures");
    QCOMPARE(scripted.dialogDirectory, QStringLiteral("/pictures"));
    d.inputQuery("New Team", "Name", "");
    d.showMessage("File already exists");

    QCOMPARE(describe(scripted.shown),
             (QStringList{"Input: alpha", "Message: alpha.rob successfully saved", "Error: edit.dat: File not found",
                          "Question: Delete alpha?", "OpenFile: Robot Files|*.rob", "OpenPicture: Pictures|*.jpg",
                          "Input: ", "Message: File already exists"}));
    // Errors count as messages here, in the order they were shown, while questions and prompts do
    // not.
    QCOMPARE(scripted.messages(),
             (QStringList{"alpha.rob successfully saved", "edit.dat: File not found", "File already exists"}));
    QCOMPARE(scripted.promptValues(), (QStringList{"alpha", ""}));
    QCOMPARE(scripted.questionDefaults, QList<Answer>{Answer::No});
}

// An unanswered question gives Cancel if it offers one and No otherwise, never the default. The
// last column is how the call is listed as unanswered: caption and prompt, the question's text, or
// the name of the dialog.
void TestDialogs::scriptedCancelsUnanswered_data()
{
    QTest::addColumn<QString>("interaction");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("unanswered");

    QTest::newRow("input") << "input"
                           << "nothing"
                           << "New Team: Name";
    QTest::newRow("question with cancel") << "ask with cancel"
                                          << "Cancel"
                                          << "Save changes?";
    QTest::newRow("question without cancel") << "ask"
                                             << "No"
                                             << "Save changes?";
    QTest::newRow("open file") << "open file"
                               << "nothing"
                               << "open file";
    QTest::newRow("open picture") << "open picture"
                                  << "nothing"
                                  << "open picture";
}

void TestDialogs::scriptedCancelsUnanswered()
{
    QFETCH(QString, interaction);
    QFETCH(QString, result);
    QFETCH(QString, unanswered);

    ScriptedDialogs scripted;
    // One queued answer of every kind is used up first.
    scripted.answerInput(QStringLiteral("x"));
    scripted.answerQuestion(Answer::Yes);
    scripted.answerOpenFile(QStringLiteral("x"));
    scripted.answerOpenPicture(QStringLiteral("x"));

    // Makes the row's call and turns its outcome into a word, so that all kinds compare in one
    // column. Whatever is not named in the conditions is the picture dialog.
    const auto run = [&]() -> QString {
        const auto text = [](const std::optional<QString> &v) { return v ? *v : QStringLiteral("nothing"); };
        Dialogs &d = dialogs();
        if (interaction == "input")
            return text(d.inputQuery("New Team", "Name", ""));
        if (interaction == "ask with cancel" || interaction == "ask") {
            switch (d.ask("Save changes?", interaction == "ask with cancel", Answer::Yes)) {
            case Answer::Yes:
                return "Yes";
            case Answer::No:
                return "No";
            case Answer::Cancel:
                return "Cancel";
            }
        }
        if (interaction == "open file")
            return text(d.openFile({}));
        return text(d.openPicture("Pictures|*.jpg", "/pictures"));
    };
    // The first run uses up the queued answer, x or Yes, which differs from the result of every
    // row.
    QVERIFY(run() != result);
    QVERIFY(scripted.unanswered.isEmpty());
    // The second run finds the queue of its kind empty. The answers of the other kinds are still
    // queued and must not be taken instead.
    QCOMPARE(run(), result);
    QCOMPARE(scripted.unanswered, QStringList{unanswered});
    QCOMPARE(scripted.shown.size(), 2);
}

void TestDialogs::scriptedClearForgetsShown()
{
    ScriptedDialogs scripted;
    scripted.answerInput(QStringLiteral("kept"));
    dialogs().showMessage("before");
    // Nothing is queued for a question, so this one leaves an entry among the unanswered for
    // clear() to remove.
    dialogs().ask("unanswered", false, Answer::Yes);
    scripted.clear();
    QVERIFY(scripted.shown.isEmpty());
    QVERIFY(scripted.unanswered.isEmpty());
    // Queued answers are not part of what was shown.
    QCOMPARE(dialogs().inputQuery("c", "p", "v"), std::optional<QString>("kept"));
}

// Making a ScriptedDialogs puts it in front and its end brings back the one before, so nested ones
// have to end in the reverse of the order they were made in. A message after the inner scope
// therefore reaches only the outer one.
void TestDialogs::scriptedRestoresPreviousDialogs()
{
    ScriptedDialogs outer;
    QCOMPARE(&dialogs(), &outer);
    {
        ScriptedDialogs inner;
        QCOMPARE(&dialogs(), &inner);
        dialogs().showMessage("to inner");
    }
    QCOMPARE(&dialogs(), &outer);
    dialogs().showMessage("to outer");
    QCOMPARE(outer.messages(), QStringList{"to outer"});
}

// A failure and a standard exception are shown with their own text, while running out of memory
// gets fixed wording. Success shows nothing.
void TestDialogs::guardShowsFailure_data()
{
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("success") << "nothing" << QStringList();
    QTest::newRow("failure") << "failure" << QStringList{"Error: edit.dat: File not found"};
    QTest::newRow("out of memory") << "bad_alloc" << QStringList{"Error: Out of memory"};
    QTest::newRow("other exception") << "runtime_error" << QStringList{"Error: boom"};
}

// The exception must not leave guarded(): the lines after the call run in every row, and the error
// has been shown by then.
void TestDialogs::guardShowsFailure()
{
    QFETCH(QString, thrown);
    QFETCH(QStringList, shown);

    ScriptedDialogs scripted;
    bool finished = false;
    guarded([&] {
        if (thrown == "failure")
            throw Failure::fileNotFound("edit.dat");
        if (thrown == "bad_alloc")
            throw std::bad_alloc();
        if (thrown == "runtime_error")
            throw std::runtime_error("boom");
        // Reached only if nothing was thrown above, so the flag tells a finished body from one cut
        // short.
        finished = true;
    });
    QCOMPARE(describe(scripted.shown), shown);
    QCOMPARE(finished, thrown == "nothing");
}

// The guard stops at the failure but undoes nothing. The list entry and the file made before the
// throw both remain, and what follows the throw does not run.
void TestDialogs::guardKeepsWorkDoneBeforeFailure()
{
    TestFolder folder;
    ScriptedDialogs scripted;
    QStringList done;
    guarded([&] {
        done.append("first");
        folder.write("made.txt", "kept");
        throw Failure::accessDenied();
        done.append("never");
    });
    QCOMPARE(done, QStringList{"first"});
    QCOMPARE(folder.read("made.txt"), QByteArray("kept"));
    QCOMPARE(scripted.messages(), QStringList{"File access denied"});
}

// The slot holds the object and the method and can be called again and again. Each call is guarded
// by itself, so two calls give two steps and two messages.
void TestDialogs::guardedSlotRunsMethod()
{
    ScriptedDialogs scripted;
    Robot robot;
    const auto slot = guardedSlot(&robot, &Robot::failHalfWay);
    slot();
    slot();
    QCOMPARE(robot.steps, 2);
    QCOMPARE(scripted.messages(), (QStringList{"Range check error", "Range check error"}));
}

// A null text means that the handler types nothing and the starting value comes back. An empty
// text is typed, and OK then gives an empty string, which is not the same as the nothing that a
// cancel gives.
void TestDialogs::qtInputQuery_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<QString>>("result");

    QTest::newRow("OK with the value") << true << QString() << std::optional<QString>("6810");
    QTest::newRow("OK with new text") << true << "alpha" << std::optional<QString>("alpha");
    QTest::newRow("OK with empty text") << true << "" << std::optional<QString>("");
    QTest::newRow("cancel") << false << "alpha" << std::optional<QString>();
}

void TestDialogs::qtInputQuery()
{
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    QFETCH(std::optional<QString>, result);

    QString caption;
    QString prompt;
    QString value;
    // The handler writes to the locals above by reference. That works because it runs while
    // inputQuery() is blocked, before this function can return.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        prompt = dialog->labelText();
        value = dialog->textValue();
        // Tells null from empty: isEmpty() here would skip the row that clears the field.
        if (!typed.isNull())
            dialog->setTextValue(typed);
        accept ? dialog->accept() : dialog->reject();
    });
    QtDialogs qt;
    QCOMPARE(qt.inputQuery("New Team", "Team number", "6810"), result);
    QCOMPARE(caption, QStringLiteral("New Team"));
    QCOMPARE(prompt, QStringLiteral("Team number"));
    QCOMPARE(value, QStringLiteral("6810"));
}

void TestDialogs::qtMessages_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("icon");

    QTest::newRow("message") << false << int(QMessageBox::Information);
    QTest::newRow("error") << true << int(QMessageBox::Critical);
}

void TestDialogs::qtMessages()
{
    QFETCH(bool, error);
    QFETCH(int, icon);

    QString title;
    QString text;
    // Not the number of an icon, so the comparison below fails if the handler never ran.
    int shownIcon = -1;
    int buttons = 0;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        shownIcon = int(box->icon());
        buttons = int(box->buttons().size());
        // Closes the box, which lets the blocked call return.
        box->button(QMessageBox::Ok)->click();
    });
    QtDialogs qt;
    error ? qt.showError("edit.dat: File not found") : qt.showMessage("alpha.rob successfully saved");
    QCOMPARE(title, QStringLiteral("Videreda Zezuzud"));
    QCOMPARE(text, error ? QStringLiteral("edit.dat: File not found") : QStringLiteral("alpha.rob successfully saved"));
    QCOMPARE(shownIcon, icon);
    QCOMPARE(buttons, 1);
}

void TestDialogs::qtAsk_data()
{
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<Answer>("byDefault");
    // A standard button to click, 0 for the Escape key, -1 for Enter.
    QTest::addColumn<int>("button");
    QTest::addColumn<Answer>("answer");

    QTest::newRow("yes") << false << Answer::Yes << int(QMessageBox::Yes) << Answer::Yes;
    QTest::newRow("no") << false << Answer::Yes << int(QMessageBox::No) << Answer::No;
    // Without a Cancel button Escape counts as No; with one it counts as Cancel, as a row below
    // shows.
    QTest::newRow("escape without cancel") << false << Answer::Yes << 0 << Answer::No;
    QTest::newRow("yes, with cancel") << true << Answer::Yes << int(QMessageBox::Yes) << Answer::Yes;
    QTest::newRow("no, with cancel") << true << Answer::Yes << int(QMessageBox::No) << Answer::No;
    QTest::newRow("cancel") << true << Answer::Yes << int(QMessageBox::Cancel) << Answer::Cancel;
    QTest::newRow("escape with cancel") << true << Answer::Yes << 0 << Answer::Cancel;
    QTest::newRow("enter, yes the default") << false << Answer::Yes << -1 << Answer::Yes;
    // Enter takes the default button, so these rows check that byDefault reaches the box. With Yes
    // as the default in all of them, a default that was ignored could go unnoticed.
    QTest::newRow("enter, no the default") << false << Answer::No << -1 << Answer::No;
    QTest::newRow("enter, no the default, with cancel") << true << Answer::No << -1 << Answer::No;
}

void TestDialogs::qtAsk()
{
    QFETCH(bool, withCancel);
    QFETCH(Answer, byDefault);
    QFETCH(int, button);
    QFETCH(Answer, answer);

    int buttonCount = 0;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        buttonCount = int(box->buttons().size());
        // Standard buttons have positive values, so 0 and -1 are free to mean keys. For -1 the
        // first test fails, the comparison with 0 fails too, and Return is pressed.
        if (button > 0)
            box->button(QMessageBox::StandardButton(button))->click();
        else
            QTest::keyClick(box, button == 0 ? Qt::Key_Escape : Qt::Key_Return);
    });
    QtDialogs qt;
    QCOMPARE(qt.ask("Save changes?", withCancel, byDefault), answer);
    QCOMPARE(buttonCount, withCancel ? 3 : 2);
}

// The handler accepts the dialog without typing, so the path comes from the options alone: the
// name 6810 and the extension rob give 6810.rob. That file has to be there, since the options ask
// for an existing one.
void TestDialogs::qtOpenFile()
{
    TestFolder folder;
    folder.write("6810.rob", "");
    folder.write("notes.txt", "");

    QStringList filters;
    QString suffix;
    QString directory;
    int fileMode = -1;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        directory = dialog->directory().absolutePath();
        fileMode = int(dialog->fileMode());
        // The initial name, completed by the default extension.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    FileOpenOptions options;
    options.filter = "Robot Files|*.rob|Text Files|*.txt|All Files|*.*";
    options.defaultExtension = "rob";
    options.initialName = "6810";
    options.directory = folder.path();
    options.fileMustExist = true;
    QtDialogs qt;
    const std::optional<QString> chosen = qt.openFile(options);

    QCOMPARE(filters, (QStringList{"Robot Files (*.rob)", "Text Files (*.txt)", "All Files (*)"}));
    QCOMPARE(suffix, QStringLiteral("rob"));
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link, and the same place can then have two spellings.
    QCOMPARE(QFileInfo(directory).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
    QCOMPARE(fileMode, int(QFileDialog::ExistingFile));
    QVERIFY(chosen);
    QCOMPARE(QFileInfo(*chosen).canonicalFilePath(), QFileInfo(folder.filePath("6810.rob")).canonicalFilePath());
}

// Closing either file dialog with a reject gives no value, not an empty path. Each whenModal()
// serves one dialog, so the second call needs a handler of its own.
void TestDialogs::qtOpenFileCancelled()
{
    TestFolder folder;
    whenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    QtDialogs qt;
    QCOMPARE(qt.openFile({}), std::optional<QString>());
    QString directory;
    whenModal([&](QWidget *modal) {
        directory = qobject_cast<QFileDialog *>(modal)->directory().absolutePath();
        qobject_cast<QDialog *>(modal)->reject();
    });
    QCOMPARE(qt.openPicture("Pictures|*.jpg", folder.path()), std::optional<QString>());
    QCOMPARE(QFileInfo(directory).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
}

// The picture dialog shows a scout's photos whatever the case of their
// extensions: the system's dialog may not, so Qt's own is used.
void TestDialogs::qtPictureFilterIgnoresCase()
{
    TestFolder folder;
    // Three pictures with extensions in lower, upper and mixed case, and one file that the filter
    // must keep out.
    for (const char *name : {"a.jpg", "B.JPG", "c.Png", "d.txt"})
        folder.write(QString::fromLatin1(name), "");
    QStringList shown;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // This is the dialog's own option, apart from the application-wide setting made in
        // initTestCase().
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // The object name of the file list in Qt's own file dialog, which is reachable only
        // because no native dialog is used.
        auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
        QVERIFY(view);
        // The dialog's model reads the folder in the background, so the list may still be empty
        // when the dialog comes up. The wait keeps processing events until rows arrive.
        QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
            // A row that is not enabled cannot be chosen, so it does not count as shown by the
            // filter.
            if (index.flags() & Qt::ItemIsEnabled)
                shown.append(index.data().toString());
        }
        dialog->reject();
    });
    QtDialogs qt;
    qt.openPicture("Pictures|*.jpg;*.png", folder.path());
    // Sorting makes the result independent of the order in the view. It goes by character code, so
    // the capital B comes before the small a.
    shown.sort();
    QCOMPARE(shown, (QStringList{"B.JPG", "a.jpg", "c.Png"}));
}

void TestDialogs::qtConfirmMerge_data()
{
    // A button to click by its object name, or a key.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("merge");

    QTest::newRow("Merge") << "merge" << 0 << true;
    QTest::newRow("Cancel") << "cancel" << 0 << false;
    QTest::newRow("Enter, Merge the default") << "" << int(Qt::Key_Return) << true;
    QTest::newRow("Escape") << "" << int(Qt::Key_Escape) << false;
}

// Finds the parts of the dialog by their object names, so those names must stay as they are:
// summary, changes, merge and cancel.
void TestDialogs::qtConfirmMerge()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, merge);
    QString title;
    QString summary;
    QStringList lines;
    QStringList buttons;
    whenModal([&](QWidget *modal) {
        title = modal->windowTitle();
        summary = modal->findChild<QLabel *>(QStringLiteral("summary"))->text();
        const QAbstractItemModel *model = modal->findChild<QListView *>(QStringLiteral("changes"))->model();
        for (int row = 0; row < model->rowCount(); ++row)
            lines.append(model->index(row, 0).data().toString());
        // The mark on the default button lets a single list check the captions, their order and
        // which button Enter presses.
        for (const QPushButton *pushButton : modal->findChildren<QPushButton *>())
            buttons.append(pushButton->text() + (pushButton->isDefault() ? QLatin1String(" (default)") : QString()));
        // An empty button name means that the row gives a key instead.
        if (button.isEmpty())
            QTest::keyClick(modal, Qt::Key(key));
        else
            modal->findChild<QPushButton *>(button)->click();
    });
    QtDialogs qt;
    const MergePreview preview =
        MergePreview::ofLines("1 new, 1 changed, 0 unchanged", {"alpha: ticks Climbs", "delta: new team"});
    QCOMPARE(qt.confirmMerge(preview), merge);
    QCOMPARE(title, QStringLiteral("Merge Preview"));
    QCOMPARE(summary, preview.summary);
    QCOMPARE(lines, preview.lines());
    QCOMPARE(buttons, (QStringList{"Merge (default)", "Cancel"}));
}

void TestDialogs::qtChooseFolder_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

// Both rows check the title, the starting folder and the mode, so the handler notes them before it
// cancels or accepts.
void TestDialogs::qtChooseFolder()
{
    QFETCH(bool, accept);
    TestFolder folder;
    // A folder inside the starting one, so the chosen path differs from the folder the dialog
    // opened in.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("other")));
    QString title;
    QString directory;
    int fileMode = -1;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        fileMode = int(dialog->fileMode());
        if (!accept) {
            dialog->reject();
            return;
        }
        // A name without a path is taken relative to the folder the dialog shows, so this gives
        // the folder made above.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("other"));
        // Called by name because accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QtDialogs qt;
    const std::optional<QString> chosen = qt.chooseFolder(QStringLiteral("Merge Folder"), folder.path());
    QCOMPARE(title, QStringLiteral("Merge Folder"));
    QCOMPARE(QFileInfo(directory).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
    QCOMPARE(fileMode, int(QFileDialog::Directory));
    QCOMPARE(chosen.has_value(), accept);
    if (accept)
        QCOMPARE(QFileInfo(*chosen).canonicalFilePath(), QFileInfo(folder.filePath("other")).canonicalFilePath());
}

// The folder and merge answers follow the same rules as the other kinds: queued ones are used up
// first, then a merge is refused and no folder is given.
void TestDialogs::scriptedMergeAndFolder()
{
    ScriptedDialogs scripted;
    scripted.answerFolder(QStringLiteral("/media/stick"));
    scripted.answerMerge(true);
    QCOMPARE(dialogs().chooseFolder(QStringLiteral("Merge Folder"), QStringLiteral("/start")),
             std::optional<QString>(QStringLiteral("/media/stick")));
    QVERIFY(dialogs().confirmMerge(MergePreview::ofLines("1 new, 0 changed, 0 unchanged", {"delta: new team"})));
    // Nothing queued: Cancel, and no folder.
    QVERIFY(!dialogs().confirmMerge(MergePreview::ofLines("0 new, 0 changed, 1 unchanged", {"alpha: no change"})));
    QCOMPARE(dialogs().chooseFolder(QStringLiteral("Merge Folder"), QString()), std::optional<QString>());
    QCOMPARE(describe(scripted.shown),
             (QStringList{"Folder: Merge Folder", "Preview: 1 new, 0 changed, 0 unchanged",
                          "Preview: 0 new, 0 changed, 1 unchanged", "Folder: Merge Folder"}));
    QCOMPARE(scripted.previews.at(1).lines, QStringList{"alpha: no change"});
    QCOMPARE(scripted.dialogDirectory, QString());
    // Unanswered calls are listed by the title of their dialog, in the order they were made. The
    // two answered calls before them leave no entry.
    QCOMPARE(scripted.unanswered, (QStringList{"Merge Preview", "Merge Folder"}));
}

QTEST_MAIN(TestDialogs)
#include "tst_widgets_dialogs.moc"
