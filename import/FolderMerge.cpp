#include "import/FolderMerge.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/TextFile.h"
#include "records/PictureNames.h"
#include "records/TeamFileLookup.h"
#include "records/TeamList.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

QStringList otherFolderTeams(const ProgramFolder &other)
{
    std::optional<QStringList> listed;
    try {
        listed = TeamList::readFolder(other);
    } catch (const Failure &failure) {
        // Its list's files have this folder's names: said as the other's.
        throw Failure(QStringLiteral("%1 in the other folder").arg(failure.message()));
    }
    if (listed) {
        listed->removeDuplicates();
        return *listed;
    }
    QStringList teams;
    const QStringList files = QDir(other.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        // The extension as the program writes it: another file is no team's it would open.
        if (file.endsWith(ProgramFolder::teamFileExtension))
            teams.append(file.chopped(ProgramFolder::teamFileExtension.size()));
    }
    return teams;
}

bool layoutsDiffer(const ProgramFolder &folder, const ProgramFolder &other)
{
    const QString theirs = other.filePath(ProgramFolder::layoutName);
    return !FileServices::readableFileExists(theirs)
        || !FileServices::sameContents(folder.filePath(ProgramFolder::layoutName), theirs);
}

namespace {

// What the other folder's file of a team holds.
struct OtherRecord
{
    LineBlock lines;
    QList<TeamFile::Entry> entries;
    // The picture the other record shows when it is a file of the other
    // folder (its bare name), empty for none; its default is none.
    QString picture;
};

OtherRecord readOther(const ProgramFolder &other, const QString &path)
{
    // Read within the bound, so a file grown since its size was seen is refused rather than read whole.
    std::optional<QByteArray> bytes = TeamFile::shownBytes(path);
    if (!bytes)
        throw Failure::fileNotFound(path);
    OtherRecord record;
    {
        TextFileReader file(std::move(*bytes));
        QByteArrayView line;
        while (file.readLine(line))
            record.lines.append(line);
    }
    record.entries = entriesOf(record.lines);
    // As the reader reads it: the last picture line that names one.
    for (qsizetype k = record.entries.size() - 1; k >= 0; --k) {
        const TeamFile::Entry &entry = record.entries.at(k);
        if (entry.kind != TeamFile::Entry::Kind::Picture || entry.text.isEmpty())
            continue;
        // Only a plain file is copied: a pipe or a device would never end.
        if (ProgramFolder::isBareName(entry.text) && !other.isKeptName(entry.text)
            && QFileInfo(other.filePath(entry.text)).isFile())
            record.picture = entry.text;
        break;
    }
    return record;
}

} // namespace

namespace {

// What planning one team of another folder needs.
class FolderPlanner
{
public:
    FolderPlanner(const ProgramFolder &folder, const ProgramFolder &other, const MergeContext &context)
        : m_planner(folder, context)
        , m_pictures(folder)
        , m_other(other)
        , m_otherFiles(other)
    {
    }

    MergePlanner &planner() { return m_planner; }
    const Layout &layout() const { return m_planner.layout(); }

    MergeFile plan(MergeTeam &team)
    {
        MergeFile file;
        if (!m_planner.start(team, file))
            return file;
        // Found there as the other copy finds it, "ALPHA.ROB" from a Windows machine too.
        const TeamFileLookup::Found found = m_otherFiles.find(team.name);
        const QString &otherPath = found.path;
        if (!FileServices::readableFileExists(otherPath, found.state)) {
            MergePlanner::skip(team, MergeTeam::Skip::NoFileThere);
            return file;
        }
        OtherRecord there;
        try {
            there = readOther(m_other, otherPath);
        } catch (const Failure &failure) {
            MergePlanner::skip(team, MergeTeam::Skip::Failure, failure.message());
            return file;
        }
        if (MergePlanner::hasFile(file)) {
            m_planner.mergeIntoFile(team, file, there.entries, [&](TeamRecord &record) {
                if (!there.picture.isEmpty() && layout().hasImage() && !record.hasOwnPicture()) {
                    takePicture(file, there.picture);
                    record.picture = file.change.pictureHere;
                }
            });
            return file;
        }
        try {
            if (!there.picture.isEmpty())
                takePicture(file, there.picture);
        } catch (const Failure &failure) {
            MergePlanner::skip(team, MergeTeam::Skip::Failure, failure.message());
            return file;
        }
        if (file.change.pictureHere == there.picture) {
            MergePlanner::addNew(team, file, fileBytesOf(there.lines));
            return file;
        }
        // The copy names the picture by its name here.
        QByteArray bytes;
        there.lines.forEach([&](QByteArrayView line) {
            if (line.startsWith('@') && Cp1252::decode(line.sliced(1)) == there.picture)
                bytes += Cp1252::encode(u'@' + file.change.pictureHere);
            else
                bytes += line;
            bytes += "\r\n";
        });
        MergePlanner::addNew(team, file, std::move(bytes));
        return file;
    }

private:
    void takePicture(MergeFile &file, const QString &there)
    {
        const QString source = m_other.filePath(there);
        // Found now rather than when copying, where its message could not say whose file it is.
        try {
            FileServices::ReadOnlyFile picture(source);
        } catch (const Failure &failure) {
            throw Failure(QStringLiteral("its picture %1 in the other folder could not be read (%2)")
                              .arg(ProgramFolder::printable(there), failure.message()));
        }
        const PicturePlace place = m_pictures.place(source, there);
        file.change.pictureThere = there;
        file.change.pictureHere = place.name;
        file.change.pictureAlreadyHere = place.alreadyHere;
        if (place.copy)
            file.pictureSource = source;
    }

    MergePlanner m_planner;
    PictureNames m_pictures;
    ProgramFolder m_other;
    TeamFileLookup m_otherFiles;
};

} // namespace

MergePlan planFolderMerge(const ProgramFolder &folder, const ProgramFolder &other, const QStringList &teams,
                          const MergeContext &context, const MergeProgress &advance)
{
    const auto planner = std::make_shared<FolderPlanner>(folder, other, context);
    MergePlan plan;
    plan.teams.reserve(teams.size());
    for (const QString &name : teams)
        plan.teams.emplaceBack().name = name;
    plan.rowOf = [](const QString &teamName) { return teamName; };
    plan.planFile = [planner](MergeTeam &team, qsizetype) { return planner->plan(team); };
    planner->planner().planAll(plan, advance);
    return plan;
}
