/*
 * Checks the texts that failures carry and how system error numbers turn into them. The rows of
 * messages_data hold finished messages, built while the table is filled, so messages itself only
 * compares. The rows of fromErrno_data hold plain numbers, and there the conversion happens in the
 * test.
 */
#include "platform/Failure.h"

#include <QSize>
#include <QTest>

#include <cerrno>

class TestFailure : public QObject
{
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
    void whatIsTheMessageInUtf8();
    void fromErrno_data();
    void fromErrno();
};

void TestFailure::messages_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("message");

    QTest::newRow("file not found") << Failure::fileNotFound("edit.dat").message() << "edit.dat: File not found";
    // Only the file's own name: a message never shows the rest of a path on the machine.
    QTest::newRow("file not found, path")
        << Failure::fileNotFound("/home/scout/dudozive/alpha.rob").message() << "alpha.rob: File not found";
    // With no file name left, the colon goes too. A path that ends in a slash counts as having no
    // name, so "nowhere/" gives the same text as an empty string.
    QTest::newRow("file not found, no name") << Failure::fileNotFound("").message() << "File not found";
    QTest::newRow("file not found, folder path") << Failure::fileNotFound("nowhere/").message() << "File not found";
    // Control characters are written as a backslash, an x and two hex digits, so a name cannot
    // break the message into lines or cut it short: the newline, code 10, becomes \x0A and the
    // null character \x00.
    QTest::newRow("file not found, control characters")
        << Failure::fileNotFound(QStringLiteral("a\nb") + QChar(0) + ".jpg").message()
        << "a\\x0Ab\\x00.jpg: File not found";
    QTest::newRow("I/O error") << Failure::ioError(5).message() << "I/O error 5";
    QTest::newRow("cannot open") << Failure::cannotOpen("teams.lst").message() << "Cannot open file teams.lst";
    QTest::newRow("cannot create") << Failure::cannotCreate("teams.lst").message() << "Cannot create file teams.lst";
    QTest::newRow("not an integer") << Failure::notAnInteger("12a").message() << "'12a' is not a valid integer value";
    QTest::newRow("invalid numeric input") << Failure::invalidNumericInput().message() << "Invalid numeric input";
    QTest::newRow("range check") << Failure::rangeCheck().message() << "Range check error";
    // The extension is passed without its dot, which the message adds.
    QTest::newRow("unknown picture extension")
        << Failure::unknownPictureExtension("gif").message() << "Unknown picture file extension (.gif)";
    QTest::newRow("JPEG error") << Failure::jpegError(42).message() << "JPEG error #42";
    QTest::newRow("picture too large") << Failure::pictureTooLarge(QSize(65000, 17000)).message()
                                       << "Picture too large (65000 x 17000 pixels)";
    QTest::newRow("image too large") << Failure::imageTooLarge(QSize(100000, 300)).message()
                                     << "Image too large (100000 x 300 pixels)";
    QTest::newRow("access denied") << Failure::accessDenied().message() << "File access denied";
    QTest::newRow("disk full") << Failure::diskFull().message() << "Disk full";
    // A "%1" in a file name must come through as it is.
    QTest::newRow("placeholder in name") << Failure::cannotOpen("%1%2.rob").message() << "Cannot open file %1%2.rob";
}

void TestFailure::messages()
{
    QFETCH(QString, actual);
    QFETCH(QString, message);
    QCOMPARE(actual, message);
}

void TestFailure::whatIsTheMessageInUtf8()
{
    // The accented letter is the two bytes C3 A9 in UTF-8. In the literal each hex escape ends at
    // the first character that is no hex digit, here "t" or the dot; a letter from a to f in that
    // place would be read as part of the escape.
    const Failure failure(QString::fromUtf8("Cannot open file \xc3\xa9t\xc3\xa9.rob"));
    QCOMPARE(QByteArray(failure.what()), QByteArray("Cannot open file \xc3\xa9t\xc3\xa9.rob"));
}

void TestFailure::fromErrno_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");

    // Several numbers share one message. Only the "not found" text names the file, while "access
    // denied" and "disk full" stand alone.
    QTest::newRow("ENOENT") << ENOENT << "edit.dat: File not found";
    QTest::newRow("ENOTDIR") << ENOTDIR << "edit.dat: File not found";
    QTest::newRow("EACCES") << EACCES << "File access denied";
    QTest::newRow("EPERM") << EPERM << "File access denied";
    QTest::newRow("EISDIR") << EISDIR << "File access denied";
    QTest::newRow("EROFS") << EROFS << "File access denied";
    QTest::newRow("ENOSPC") << ENOSPC << "Disk full";
    QTest::newRow("EFBIG") << EFBIG << "Disk full";
#ifdef EDQUOT
    // Not every platform defines this number, hence the condition around the row.
    QTest::newRow("EDQUOT") << EDQUOT << "Disk full";
#endif
    // Error numbers differ between platforms, so the expected text is built from the constant.
    // Where EIO is 5, it reads "I/O error 5".
    QTest::newRow("EIO") << EIO << QStringLiteral("I/O error %1").arg(EIO);
    QTest::newRow("EMFILE") << EMFILE << QStringLiteral("I/O error %1").arg(EMFILE);
}

void TestFailure::fromErrno()
{
    QFETCH(int, error);
    QFETCH(QString, message);
    QCOMPARE(Failure::fromErrno(error, "nowhere/edit.dat").message(), message);
}

QTEST_APPLESS_MAIN(TestFailure)
#include "tst_platform_failure.moc"
