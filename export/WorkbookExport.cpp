#include "export/WorkbookExport.h"

#include "export/TeamColumns.h"
#include "pictures/Thumbnail.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "records/TeamRecord.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLocale>

#include <cerrno>

#include <xlsxwriter.h>

namespace {

constexpr int rowPixels = 64;
constexpr char tick[] = "\xE2\x9C\x93";

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw Failure(
            QStringLiteral("The workbook could not be written: %1").arg(QString::fromUtf8(lxw_strerror(error))));
}

// libxlsxwriter writes only to a path: a private folder of its own, whose
// workbook is then put in place, its temporary files in the same folder.
class Workbook
{
public:
    explicit Workbook(const FileServices::WorkFolder &folder)
        : m_path(QFile::encodeName(folder.filePath(fileName)))
        , m_folder(QFile::encodeName(folder.path()))
    {
        lxw_workbook_options options{};
        // Each row goes to disk once written, so ten thousand teams take little memory.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_folder.data();
        m_book = workbook_new_opt(m_path.constData(), &options);
        if (!m_book)
            throw Failure(QStringLiteral("The workbook could not be written: out of memory"));
    }

    // Finds an open book after a cancel or a failure. Closing is what frees it; the result is
    // dropped because a destructor must not throw.
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    static inline const QString fileName = QStringLiteral("workbook.xlsx");
    lxw_workbook *get() const { return m_book; }

    // Fails with the system's message where writing a file failed ("Disk full").
    void close(const QString &targetName)
    {
        errno = 0;
        const lxw_error error = workbook_close(std::exchange(m_book, nullptr));
        const int system = errno;
        const bool fileFailed = error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE
            || error == LXW_ERROR_READING_TMPFILE || error == LXW_ERROR_ZIP_FILE_OPERATION
            || error == LXW_ERROR_ZIP_FILE_ADD || error == LXW_ERROR_ZIP_CLOSE;
        if (fileFailed && system != 0)
            throw Failure::fromErrno(system, targetName);
        check(error);
    }

private:
    QByteArray m_path;
    QByteArray m_folder;
    lxw_workbook *m_book = nullptr;
};

// The thumbnails of the teams' pictures, each a JPEG file in the work folder
// that the workbook takes in when it closes, so only their names are held.
// A picture is decoded once however many teams show it, also under other
// names: a picture whose bytes have the digest of one made before, and are
// the same bytes, takes its thumbnail. JPEG, as the photos are: a PNG of a
// photo's thumbnail is four times the bytes, and it takes longer to encode
// than the photo to decode.
class Thumbnails
{
public:
    explicit Thumbnails(FileServices::WorkFolder &folder)
        : m_folder(folder)
    {
    }

    // The thumbnail's path in the folder; empty when the picture cannot be read.
    QString of(const QString &picture)
    {
        auto known = m_byPath.constFind(picture);
        if (known == m_byPath.cend())
            known = m_byPath.insert(picture, thumbnailName(picture));
        return known->isEmpty() ? QString() : m_folder.filePath(*known);
    }

private:
    struct Made
    {
        QString picture;
        QString thumbnail;
    };

    QString thumbnailName(const QString &picture)
    {
        size_t digest = 0;
        QImage image;
        try {
            digest = digestOf(picture);
            for (auto same = m_byDigest.constFind(digest); same != m_byDigest.cend() && same.key() == digest; ++same) {
                if (sameBytes(same->picture, picture))
                    return same->thumbnail;
            }
            image = thumbnail(picture, workbookThumbnailSize);
        } catch (const Failure &) {
            return QString();
        }
        // Outside the reading's try: a full disk fails the export, it is no unreadable picture.
        const QString name = made(image);
        m_byDigest.insert(digest, {picture, name});
        return name;
    }

    // The file of a thumbnail made; none for a null one.
    QString made(const QImage &image)
    {
        m_encoded.resize(0);
        QBuffer buffer(&m_encoded);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "JPG", workbookThumbnailQuality))
            return QString();
        const QString name = QStringLiteral("photo%1.jpg").arg(m_byDigest.size());
        m_folder.write(name, m_encoded);
        return name;
    }

    // Quick to take, as a photo of its own per team needs; two pictures of
    // one digest are then compared byte for byte.
    static size_t digestOf(const QString &picture)
    {
        FileServices::ReadOnlyFile file(picture);
        size_t digest = size_t(file.size());
        QByteArray chunk(64 * 1024, Qt::Uninitialized);
        while (const qint64 got = file.read(chunk.data(), chunk.size()))
            digest = qHashBits(chunk.constData(), size_t(got), digest);
        return digest;
    }

    // False too when one of them can no longer be read.
    static bool sameBytes(const QString &a, const QString &b)
    {
        try {
            return FileServices::sameContents(a, b);
        } catch (const Failure &) {
            return false;
        }
    }

    FileServices::WorkFolder &m_folder;
    QHash<QString, QString> m_byPath;
    QMultiHash<size_t, Made> m_byDigest;
    QByteArray m_encoded;
};

// A cell's text as UTF-8, without the NUL bytes a workbook cannot hold, cut
// to what a cell holds: notes at the last line that fits.
QByteArray cellText(QString text, bool breakAtLine, bool &cut)
{
    text.remove(QChar(0));
    if (text.size() > workbookCellLimit) {
        cut = true;
        // The search starts at the limit itself, so a line may end exactly there: with a limit of
        // 10, a line break at index 10 keeps ten characters and one at 4 keeps four. Without a
        // break, or with one only at index 0, which would leave nothing, the text is cut at the
        // limit.
        const qsizetype lineEnd = breakAtLine ? text.lastIndexOf(u'\n', workbookCellLimit) : -1;
        text.truncate(lineEnd > 0 ? lineEnd : workbookCellLimit);
    }
    return text.toUtf8();
}

class TeamsSheet
{
public:
    TeamsSheet(Workbook &book, const QStringList &header)
        : m_sheet(workbook_add_worksheet(book.get(), "Teams"))
        , m_bold(workbook_add_format(book.get()))
        , m_wrapped(workbook_add_format(book.get()))
        , m_columns(lxw_col_t(header.size() + 1))
    {
        if (!m_sheet || !m_bold || !m_wrapped)
            throw Failure(QStringLiteral("The workbook could not be written: out of memory"));
        format_set_bold(m_bold);
        format_set_text_wrap(m_wrapped);
        format_set_align(m_wrapped, LXW_ALIGN_VERTICAL_TOP);
        check(worksheet_set_column(m_sheet, notesColumn(), notesColumn(), 40, nullptr));
        check(worksheet_set_column_pixels(m_sheet, photoColumn(), photoColumn(), workbookThumbnailSize.width() + 4,
                                          nullptr));
        bool cut = false;
        for (lxw_col_t column = 0; column < lxw_col_t(header.size()); ++column)
            writeText(0, column, cellText(header.at(column), false, cut), m_bold);
        writeText(0, photoColumn(), "Photo", m_bold);
        worksheet_freeze_panes(m_sheet, 1, 0);
    }

    // Adds the team's row with the thumbnail file of its picture; false when
    // its picture could not be read.
    bool addTeam(const QString &team, const TeamRecord &record, const QString &thumbnail, bool &cut)
    {
        const lxw_row_t row = ++m_lastRow;
        if (!thumbnail.isEmpty())
            check(worksheet_set_row_pixels(m_sheet, row, rowPixels, nullptr));
        lxw_col_t column = 0;
        writeText(row, column++, cellText(team, false, cut));
        for (Mark mark : record.marks) {
            if (mark != Mark::None)
                writeText(row, column, tick, mark == Mark::Marked ? m_bold : nullptr);
            ++column;
        }
        for (const QString &edit : record.edits)
            writeText(row, column++, cellText(edit, false, cut));
        writeText(row, column++, cellText(notesText(record.notes), true, cut), m_wrapped);
        writeText(row, column++, cellText(record.picture, false, cut));
        if (thumbnail.isEmpty())
            return !record.hasOwnPicture();
        lxw_image_options options{};
        options.x_offset = 2;
        options.y_offset = 2;
        options.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
        options.description = const_cast<char *>("");
        // From the file: a buffer would be held until the workbook closes, even in constant memory.
        check(worksheet_insert_image_opt(m_sheet, row, photoColumn(), QFile::encodeName(thumbnail).constData(),
                                         &options));
        return true;
    }

    void finish() { check(worksheet_autofilter(m_sheet, 0, 0, m_lastRow, photoColumn())); }

private:
    lxw_col_t notesColumn() const { return m_columns - 3; }
    lxw_col_t photoColumn() const { return m_columns - 1; }

    void writeText(lxw_row_t row, lxw_col_t column, const QByteArray &text, lxw_format *format = nullptr)
    {
        // An empty cell is left blank, as the CSV's empty field.
        if (!text.isEmpty())
            check(worksheet_write_string(m_sheet, row, column, text.constData(), format));
    }

    lxw_worksheet *m_sheet;
    lxw_format *m_bold;
    lxw_format *m_wrapped;
    lxw_col_t m_columns;
    lxw_row_t m_lastRow = 0;
};

} // namespace

void exportWorkbook(const ProgramFolder &folder, const QStringList &rows, const QString &targetPath,
                    ExportOutcome &outcome, const ExportProgress &advance)
{
    if (rows.size() >= workbookRowLimit)
        throw Failure(QStringLiteral("A workbook's sheet holds at most %1 teams; the list has %2")
                          .arg(QLocale(QLocale::English).toString(workbookRowLimit - 1),
                               QLocale(QLocale::English).toString(rows.size())));
    TeamRecordReader records(folder);
    FileServices::WorkFolder work(targetPath, folder);
    Thumbnails thumbnails(work);
    Workbook book(work);
    TeamsSheet sheet(book, teamColumnsHeader(records.layout()));
    forEachTeamFile(folder, rows, outcome, advance, [&](const QString &team, const QString &path) {
        const TeamRecord record = records.readFile(path);
        const QString thumbnail = record.picture.isEmpty() ? QString() : thumbnails.of(folder.resolve(record.picture));
        bool cut = false;
        if (!sheet.addTeam(team, record, thumbnail, cut))
            outcome.withoutPhoto.append(team);
        if (cut)
            outcome.cutToFit.append(team);
    });
    if (outcome.cancelled)
        return;
    sheet.finish();
    book.close(QFileInfo(targetPath).fileName());
    work.commit(Workbook::fileName);
}
