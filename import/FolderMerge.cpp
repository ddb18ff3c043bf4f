#include "import/FolderMerge.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/TextFile.h"
#include "records/TeamList.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <memory>

QStringList otherFolderTeams(const ProgramFolder &other)
{
    QStringList teams;
    for (const QString &list : {ProgramFolder::teamListName, ProgramFolder::teamListBackupName}) {
        const QString path = other.filePath(list);
        if (FileServices::fileExists(path)) {
            teams = TeamList::readFile(path);
            teams.removeDuplicates();
            return teams;
        }
    }
    const QStringList files = QDir(other.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        // The extension as the program writes it: another file is no team's it would open.
        if (file.endsWith(QLatin1String(".rob")))
            teams.append(file.chopped(4));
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

// Where a picture of the other folder goes here.
struct PicturePlace
{
    QString name;
    // A file of the same bytes was here before the merge.
    bool alreadyHere = false;
    // This team copies it in, unless the folder holds it already.
    bool copy = false;
};

// The names pictures are copied in under, those planned so far included.
class PictureNames
{
public:
    explicit PictureNames(const ProgramFolder &folder)
        : m_folder(folder)
    {
    }

    // Where the picture file at source goes in the folder: the first of its
    // name, NAME-2.EXT, NAME-3.EXT, ... that is free or holds the same bytes,
    // and is no name the folder keeps.
    PicturePlace place(const QString &source, const QString &name)
    {
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString stem = dot < 0 ? name : name.left(dot);
        const QString extension = dot < 0 ? QString() : name.mid(dot);
        for (int n = 1;; ++n) {
            const QString candidate = n == 1 ? name : QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(extension);
            if (m_folder.isKeptName(candidate))
                continue;
            const auto planned = m_planned.constFind(candidate);
            const QString held = planned == m_planned.cend() ? m_folder.filePath(candidate) : *planned;
            const QFileInfo info(held);
            if (!info.exists() && !info.isSymLink()) {
                m_planned.insert(candidate, source);
                return {candidate, false, true};
            }
            // A picture another team copies in is copied by this one too, so it arrives whichever is written:
            // the second copy finds it there.
            if (info.isFile() && FileServices::sameContents(source, held))
                return {candidate, planned == m_planned.cend(), planned != m_planned.cend()};
        }
    }

private:
    ProgramFolder m_folder;
    // Name here -> the file to be copied there.
    QHash<QString, QString> m_planned;
};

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
    FileServices::refuseTooLarge(path);
    OtherRecord record;
    {
        TextFileReader file(path);
        QByteArrayView line;
        while (file.readLine(line))
            record.lines.append(line);
    }
    record.entries = entriesOf(record.lines);
    // As the reader shows it: the last picture line whose file is there.
    for (qsizetype k = record.entries.size() - 1; k >= 0; --k) {
        const TeamFile::Entry &entry = record.entries.at(k);
        if (entry.kind != TeamFile::Entry::Kind::Picture
            || !FileServices::readableFileExists(other.resolve(entry.text)))
            continue;
        // Only a plain file is copied: a pipe or a device would never end.
        if (ProgramFolder::isBareName(entry.text) && !entry.text.isEmpty() && !other.isKeptName(entry.text)
            && QFileInfo(other.filePath(entry.text)).isFile())
            record.picture = entry.text;
        break;
    }
    return record;
}

bool showsNoPicture(const TeamRecord &record)
{
    return record.picture.isEmpty() || record.picture == ProgramFolder::defaultPictureName;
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
    {
    }

    MergePlanner &planner() { return m_planner; }
    const Layout &layout() const { return m_planner.layout(); }

    MergeFile plan(MergeTeam &team)
    {
        MergeFile file;
        if (!m_planner.start(team, file))
            return file;
        const QString otherPath = m_other.teamFilePath(team.name);
        if (!FileServices::readableFileExists(otherPath)) {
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
                if (!there.picture.isEmpty() && layout().hasImage() && showsNoPicture(record)) {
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
        const PicturePlace place = m_pictures.place(m_other.filePath(there), there);
        file.change.pictureThere = there;
        file.change.pictureHere = place.name;
        file.change.pictureAlreadyHere = place.alreadyHere;
        if (place.copy)
            file.pictureSource = m_other.filePath(there);
    }

    MergePlanner m_planner;
    PictureNames m_pictures;
    ProgramFolder m_other;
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
