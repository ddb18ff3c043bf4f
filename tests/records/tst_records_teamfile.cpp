#include "records/TeamFile.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QTest>

using namespace TeamFile;

Q_DECLARE_METATYPE(QList<TeamFile::SlotValue>)

namespace {

QString describe(const Entry &entry)
{
    switch (entry.kind) {
    case Entry::Kind::None:
        return QStringLiteral("none");
    case Entry::Kind::Mark:
        return QStringLiteral("%1 %2").arg(entry.bold ? "bold" : "check").arg(entry.number);
    case Entry::Kind::MemoLine:
        return QStringLiteral("memo ") + entry.text;
    case Entry::Kind::Picture:
        return QStringLiteral("picture ") + entry.text;
    case Entry::Kind::EditText:
        return QStringLiteral("edit %1 ").arg(entry.number) + entry.text;
    }
    return QString();
}

QByteArray bytesOf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

} // namespace

class TestTeamFile : public QObject
{
    Q_OBJECT

private slots:
    void keywordIndex_data();
    void keywordIndex();
    void everyKeywordFindsItself();
    void parseLine_data();
    void parseLine();
    void read_data();
    void read();
    void readMissingFile();
    void format_data();
    void format();
    void savedMessage_data();
    void savedMessage();
};

void TestTeamFile::keywordIndex_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");

    QTest::newRow("first") << "#rup" << 0;
    QTest::newRow("last") << "!limbo" << 13;
    QTest::newRow("inside extra words") << "#smallball extra words" << 3;
    QTest::newRow("anywhere, no mark needed") << "xxbalanceoffxx" << 8;
    QTest::newRow("last in table order wins") << "#limbo rup" << 13;
    QTest::newRow("case matters") << "#Rup" << 255;
    QTest::newRow("mark alone") << "#" << 255;
    QTest::newRow("empty") << "" << 255;
}

void TestTeamFile::keywordIndex()
{
    QFETCH(QString, line);
    QFETCH(int, index);
    QCOMPARE(int(KeywordIndex(line)), index);
}

void TestTeamFile::everyKeywordFindsItself()
{
    // No keyword occurs inside another, so written lines read back as themselves.
    for (std::size_t n = 0; n < CheckboxKeywords.size(); ++n) {
        QCOMPARE(int(KeywordIndex(u'#' + CheckboxKeywords[n].toString())), int(n));
        QCOMPARE(int(KeywordIndex(u'!' + CheckboxKeywords[n].toString())), int(n));
    }
}

void TestTeamFile::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("entry");

    QTest::newRow("checked") << "#rdown" << "check 1";
    QTest::newRow("marked") << "!twogoal" << "bold 6";
    QTest::newRow("keyword with extra words") << "#smallball extra words" << "check 3";
    QTest::newRow("no keyword") << "#nothing" << "none";
    QTest::newRow("keyword without a mark") << "rup" << "none";
    QTest::newRow("memo line keeps its dash") << "-fast" << "memo -fast";
    QTest::newRow("dash alone") << "-" << "memo -";
    QTest::newRow("picture") << "@C:\\robots\\alpha.jpg" << "picture C:\\robots\\alpha.jpg";
    QTest::newRow("no picture") << "@" << "picture ";
    QTest::newRow("edit 0") << "$alpha" << "edit 0 alpha";
    QTest::newRow("edit 1") << "%4 wheels" << "edit 1 4 wheels";
    QTest::newRow("edit 2") << "^" << "edit 2 ";
    QTest::newRow("edit 3") << "&&x" << "edit 3 &x";
    QTest::newRow("end marker") << "<**********>" << "none";
    QTest::newRow("empty") << "" << "none";
    QTest::newRow("other text") << "notes" << "none";
}

void TestTeamFile::parseLine()
{
    QFETCH(QString, line);
    QFETCH(QString, entry);
    QCOMPARE(describe(TeamFile::parseLine(line)), entry);
}

void TestTeamFile::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("in file order, lines that say nothing left out")
        << crlfLines({"#rup", "", "notes", "-fast", "@robot.bmp", "<**********>", "$alpha", "!limbo"})
        << QStringList{"check 0", "memo -fast", "picture robot.bmp", "edit 0 alpha", "bold 13"};
    QTest::newRow("every line end") << QByteArray("#rdown\r-a\n-b\r\n^c")
                                    << QStringList{"check 1", "memo -a", "memo -b", "edit 2 c"};
    QTest::newRow("8-bit text") << crlfLines({"-caf\xe9 \x80", "%\x9f"})
                                << QStringList{QString::fromUtf16(u"memo -caf\u00e9 \u20ac"),
                                               QString::fromUtf16(u"edit 1 \u0178")};
    QTest::newRow("long lines, then short ones")
        << crlfLines({"-" + QByteArray(200, 'x'), "-y", "@", "-" + QByteArray(300, 'z')})
        << QStringList{"memo -" + QString(200, u'x'), "memo -y", "picture ", "memo -" + QString(300, u'z')};
}

void TestTeamFile::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);

    TestFolder folder;
    folder.write("alpha.rob", file);
    QStringList read;
    TeamFile::read(folder.filePath("alpha.rob"), [&read](const Entry &entry) { read.append(describe(entry)); });
    QCOMPARE(read, entries);
}

void TestTeamFile::readMissingFile()
{
    TestFolder folder;
    QCOMPARE(failureOf([&] {
                 TeamFile::read(folder.filePath("absent.rob"), [](const Entry &) { QFAIL("an entry from no file"); });
             }),
             QStringLiteral("File not found"));
}

void TestTeamFile::format_data()
{
    QTest::addColumn<QList<SlotValue>>("values");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("unheld");

    QTest::newRow("nothing") << QList<SlotValue>() << QByteArray("<**********>\r\n") << QStringList();
    QTest::newRow("check boxes in slot order")
        << QList<SlotValue>{SlotValue::checkBox(0, Mark::Checked, "A"), SlotValue::checkBox(1, Mark::Unchecked, "B"),
                            SlotValue::checkBox(2, Mark::Bold, "C"), SlotValue::checkBox(13, Mark::Checked, "N")}
        << bytesOf({"#rup", "!bigball", "#limbo", "<**********>"}) << QStringList();
    QTest::newRow("memo lines get one dash")
        << QList<SlotValue>{SlotValue::memo({"x", "-x", "", "--y", " z"})}
        << bytesOf({"-x", "-x", "-", "--y", "- z", "<**********>"}) << QStringList();
    QTest::newRow("image without a picture") << QList<SlotValue>{SlotValue::image("")} << bytesOf({"@", "<**********>"})
                                             << QStringList();
    QTest::newRow("image with a picture") << QList<SlotValue>{SlotValue::image("/pics/a b.jpg")}
                                          << bytesOf({"@/pics/a b.jpg", "<**********>"}) << QStringList();
    QTest::newRow("edits by their prefixes")
        << QList<SlotValue>{SlotValue::edit(0, "alpha"), SlotValue::edit(1, ""), SlotValue::edit(2, "c"),
                            SlotValue::edit(3, "$d")}
        << bytesOf({"$alpha", "%", "^c", "&$d", "<**********>"}) << QStringList();
    QTest::newRow("beyond the tables")
        << QList<SlotValue>{SlotValue::checkBox(14, Mark::Checked, "Fifteenth"), SlotValue::checkBox(15, Mark::Unchecked, "P"),
                            SlotValue::checkBox(16, Mark::Bold, ""), SlotValue::edit(3, "kept"),
                            SlotValue::edit(4, "lost")}
        << bytesOf({"&kept", "<**********>"})
        << QStringList{"check box 15 \"Fifteenth\"", "check box 17 \"\"", "edit 5"};
}

void TestTeamFile::format()
{
    QFETCH(QList<SlotValue>, values);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, unheld);

    const Contents contents = TeamFile::format(values);
    QCOMPARE(bytesOf(contents.lines), file);
    QCOMPARE(contents.unheld, unheld);
}

void TestTeamFile::savedMessage_data()
{
    QTest::addColumn<QStringList>("unheld");
    QTest::addColumn<QString>("message");

    QTest::newRow("all held") << QStringList() << "alpha.rob successfully saved";
    QTest::newRow("some not held")
        << QStringList{"check box 15 \"Fifteenth\"", "edit 5"}
        << "alpha.rob successfully saved\nNot saved, the file has no entry for: check box 15 \"Fifteenth\", edit 5";
}

void TestTeamFile::savedMessage()
{
    QFETCH(QStringList, unheld);
    QFETCH(QString, message);
    QCOMPARE(TeamFile::savedMessage(QStringLiteral("alpha.rob"), unheld), message);
}

QTEST_GUILESS_MAIN(TestTeamFile)
#include "tst_records_teamfile.moc"
