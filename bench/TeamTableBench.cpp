// The Team Table on 10,000 teams: opening it against reading the same team
// files, and a key typed into its filter against the same key on 100 teams.

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "commands/TeamListModel.h"
#include "picklist/PickListDocument.h"
#include "records/TeamRecord.h"
#include "teamtable/TeamTableWindow.h"
#include "tests/support/TestFolder.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// What a key in the filter may take, its repaint on screen included.
constexpr double maxKeySeconds = 0.05;

// A program folder with the shipped kind of layout and teams, each with two
// marks, two edit texts and three lines of notes, all showing the default picture.
class Teams
{
public:
    explicit Teams(int count)
    {
        m_folder.write(QStringLiteral("edit.dat"), layoutFile());
        writeJpeg(m_folder.filePath(QStringLiteral("bksub.jpg")), QSize(400, 300), JpegKind::Smooth);
        QList<QByteArray> list;
        for (int n = 1; n <= count; ++n) {
            const QByteArray name = QByteArray::number(n);
            list.append(name);
            m_folder.write(QString::fromLatin1(name + ".rob"),
                           crlfLines({"#rup", "!limbo", "@bksub.jpg", "$" + name, "%Swerve", memoLine(3 * n),
                                      memoLine(3 * n + 1), memoLine(3 * n + 2), "<**********>"}));
            m_paths.append(QFile::encodeName(m_folder.filePath(QString::fromLatin1(name + ".rob"))));
        }
        m_folder.write(QStringLiteral("teams.lst"), crlfLines(list));
        m_list = std::make_unique<TeamListModel>(m_folder.folder());
        m_list->load();
        m_picks = std::make_unique<PickListDocument>(m_folder.folder());
    }

    const QAbstractItemModel &list() const { return *m_list; }
    qsizetype size() const { return m_paths.size(); }

    std::unique_ptr<TeamTableWindow> openTable() const
    {
        auto window = std::make_unique<TeamTableWindow>(m_folder.folder(), *m_list, *m_picks, TeamRowCommands{});
        showUntilPainted(*window, *tableOf(*window)->viewport());
        return window;
    }

    // Every team file opened, read whole and closed with stdio.
    void readFiles() const
    {
        static char buffer[64 * 1024];
        for (const QByteArray &path : m_paths) {
            FILE *file = std::fopen(path.constData(), "rb");
            require(file && std::fread(buffer, 1, sizeof buffer, file) > 0, QStringLiteral("cannot read a team file"));
            std::fclose(file);
        }
    }

    // Every team's record read as a team window reads it.
    void readRecords() const
    {
        TeamRecordReader reader(m_folder.folder());
        for (const QString &team : m_list->rows())
            require(reader.read(team).marks.value(0) == Mark::Ticked, QStringLiteral("a record was not read"));
    }

    static QTableView *tableOf(const TeamTableWindow &window)
    {
        return window.findChild<QTableView *>(QStringLiteral("teamTable"));
    }

private:
    TestFolder m_folder;
    QList<QByteArray> m_paths;
    std::unique_ptr<TeamListModel> m_list;
    std::unique_ptr<PickListDocument> m_picks;
};

void benchOpening(const Teams &teams)
{
    const Sample open = [&teams] {
        std::unique_ptr<TeamTableWindow> window;
        const double seconds = timeOf([&] { window = teams.openTable(); });
        require(Teams::tableOf(*window)->model()->rowCount() == teams.size(), QStringLiteral("rows are missing"));
        return seconds;
    };
    const auto reference = [](const std::function<void()> &read) { return [read] { return timeOf(read); }; };
    const QString name = QStringLiteral("open the Team Table on %L1 teams, shown").arg(teams.size());

    Row files;
    files.name = name;
    files.referenceName = QStringLiteral("fopen/fread of the same team files");
    files.timing = compare(open, reference([&teams] { teams.readFiles(); }));
    files.maxRatio = 2;
    printRow(files);

    Row records;
    records.name = name;
    records.referenceName = QStringLiteral("TeamRecordReader::read of the same teams");
    records.timing = compare(open, reference([&teams] { teams.readRecords(); }));
    records.maxRatio = 2;
    printRow(records);
}

// A key typed into the filter, timed until the table has painted what it
// shows then; the filter is set to before untimed.
Sample keySample(TeamTableWindow &window, const QString &before, Qt::Key key)
{
    return [&window, before, key] {
        auto *filter = window.findChild<QLineEdit *>(QStringLiteral("filter"));
        // Only a change repaints the table.
        if (filter->text() != before) {
            filter->setText(before);
            showUntilPainted(window, *Teams::tableOf(window)->viewport());
        }
        return timeOf([&] {
            QTest::keyClick(filter, key);
            showUntilPainted(window, *Teams::tableOf(window)->viewport());
        });
    };
}

void benchKey(TeamTableWindow &large, TeamTableWindow &small, const QString &what, const QString &before, Qt::Key key)
{
    Row row;
    row.name = QStringLiteral("a key in the Team Table's filter at 10,000 teams: ") + what;
    row.referenceName = QStringLiteral("the same key at 100 teams");
    row.timing = compare(keySample(large, before, key), keySample(small, before, key));
    row.otherTarget = QStringLiteral("<= %1").arg(formatSeconds(maxKeySeconds));
    row.otherHolds = row.timing.subject <= maxKeySeconds;
    printRow(row);
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    progress(QStringLiteral("team table: writing 10,000 teams"));
    const Teams many(10'000);
    const Teams few(100);

    progress(QStringLiteral("team table: opening"));
    benchOpening(many);

    progress(QStringLiteral("team table: keys in the filter"));
    const std::unique_ptr<TeamTableWindow> large = many.openTable();
    const std::unique_ptr<TeamTableWindow> small = few.openTable();
    benchKey(*large, *small, QStringLiteral("\"1\" typed, every team shown before"), QString(), Qt::Key_1);
    benchKey(*large, *small, QStringLiteral("\"7\" typed after \"1\""), QStringLiteral("1"), Qt::Key_7);
    benchKey(*large, *small, QStringLiteral("\"a\" typed after \"climbed \", a caption word"),
             QStringLiteral("climbed "), Qt::Key_A);
    benchKey(*large, *small, QStringLiteral("Backspace, every team shown again"), QStringLiteral("1"),
             Qt::Key_Backspace);
    return 0;
}
