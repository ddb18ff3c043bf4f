/*
 * Gathers the pick sheet's content and paints it on a paged device, a printer or a PDF alike.
 * pickSheetOf turns the lists into plain values, with pictures as file paths that are loaded while
 * painting. paintPickSheet splits the lists into pages and gives each team a row, which paintTeam
 * draws through Page. writePickSheetPdf runs the same painting through WriterDevice into a staged
 * file; a failed write comes back as a progress answer of false, and the failure is thrown after
 * the painting has ended.
 */
#include "picklist/PickSheet.h"

#include "pictures/Thumbnail.h"
#include "platform/Failure.h"
#include "platform/TextFile.h"
#include "records/TeamTable.h"

#include <QAbstractTextDocumentLayout>
#include <QIODevice>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <optional>

namespace {

// The picture's bitmap: sharp at about 300 dots an inch in its cell.
constexpr QSize pictureSize(160, 120);

// Lengths in points, the page in the device's pixels.
class Page
{
public:
    Page(QPainter &painter, QPagedPaintDevice &device)
        : m_painter(painter)
        , m_device(device)
        , m_point(device.logicalDpiY() / 72.0)
    {
    }

    // At 300 dots an inch a point is 300 / 72, about 4.17 pixels, so a gap of 6 points comes to 25
    // pixels.
    double points(double length) const { return length * m_point; }
    double width() const { return m_device.width(); }
    double height() const { return m_device.height(); }

    // Drawn in the painter's current pen, which the caller sets first. Text too long for rect even
    // when wrapped is cut off at its edges, as Qt::TextDontClip is not among the flags.
    void text(const QRectF &rect, const QString &text, const QFont &font, int flags = Qt::AlignVCenter)
    {
        m_painter.setFont(font);
        m_painter.drawText(rect, flags | Qt::TextWordWrap, text);
    }

    // The captions one after another, the marked ones in bold, wrapped within rect.
    void abilities(const QRectF &rect, const QList<std::pair<QString, bool>> &abilities, const QFont &font)
    {
        QStringList parts;
        // Escaped because the parts are joined into HTML: a "<" in a caption would otherwise start
        // a tag.
        for (const auto &[caption, marked] : abilities)
            parts.append(marked ? QStringLiteral("<b>%1</b>").arg(caption.toHtmlEscaped()) : caption.toHtmlEscaped());
        QTextDocument document;
        // The layout has to measure fonts at the device's resolution, not the screen's, or the
        // text would come out at the wrong size. Set before the width and the height are worked
        // out.
        document.documentLayout()->setPaintDevice(&m_device);
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
        document.setHtml(parts.join(QStringLiteral(", ")));
        document.setTextWidth(rect.width());
        // Centres the text when it fits: 40 high in a rect of 100, it starts 30 down. Text taller
        // than rect starts at its top, so that the end is what gets cut.
        const double top = rect.top() + qMax(0.0, (rect.height() - document.size().height()) / 2);
        m_painter.save();
        m_painter.translate(rect.left(), top);
        QAbstractTextDocumentLayout::PaintContext context;
        // The document layout takes its text colour from this palette, not from the painter's pen,
        // so the grey of a picked team has to be passed on here.
        context.palette.setColor(QPalette::Text, m_painter.pen().color());
        // The painter's origin is now the text's top left, so rect's own top lies at rect.top() -
        // top, zero or negative.
        context.clip = QRectF(0, rect.top() - top, rect.width(), rect.height());
        m_painter.setClipRect(context.clip);
        document.documentLayout()->draw(&m_painter, context);
        m_painter.restore();
    }

    void picture(const QRectF &cell, const QString &file)
    {
        if (file.isEmpty())
            return;
        QImage picture;
        // A picture that cannot be shown leaves its cell empty; the rest of the sheet still prints.
        try {
            picture = thumbnail(file, pictureSize);
        } catch (const Failure &) {
            return;
        }
        if (picture.isNull())
            return;
        // The cell is filled as far as the picture's proportions allow, from its top left corner;
        // spare room stays at the right or below.
        const QSizeF fitted = QSizeF(picture.size()).scaled(cell.size(), Qt::KeepAspectRatio);
        m_painter.drawImage(QRectF(cell.topLeft(), fitted), picture);
    }

    QPainter &painter() { return m_painter; }

private:
    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    double m_point;
};

// Hands the PDF writer's bytes to the program's writer as they come. Qt's
// writer cannot take an exception, so a failure is kept for the end.
class WriterDevice : public QIODevice
{
public:
    explicit WriterDevice(StagedFileWriter &file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly);
    }

    std::optional<Failure> failure;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // After the first failure nothing more reaches the file, and the failure kept is the one
        // that started it.
        if (failure)
            return -1;
        try {
            m_file.write(QByteArrayView(data, size));
        } catch (const Failure &error) {
            failure = error;
            return -1;
        }
        return size;
    }

private:
    StagedFileWriter &m_file;
};

void paintTeam(Page &page, const QRectF &row, const PickSheetTeam &team)
{
    const double gap = page.points(6);
    const double rankWidth = page.points(22);
    const double teamWidth = page.points(96);
    const double editWidth = page.points(84);
    // A 4:3 cell, the proportions of pictureSize, in the row's height less the 2 points left free
    // above and below.
    const double pictureWidth = (row.height() - page.points(4)) * 4 / 3;
    // The abilities take what the four other cells and the four gaps leave: on A4 with 15 mm
    // margins, about 249 of 510 points.
    const double abilitiesWidth = row.width() - rankWidth - teamWidth - editWidth - pictureWidth - 4 * gap;

    QPainter &painter = page.painter();
    const bool picked = team.state == PickState::Picked;
    painter.setPen(picked ? QColor(128, 128, 128) : QColor(Qt::black));
    QFont font;
    font.setPointSizeF(9);
    QFont small = font;
    small.setPointSizeF(7);
    QFont name = font;
    name.setBold(true);
    name.setItalic(team.state == PickState::Declined);
    name.setStrikeOut(picked);

    double left = row.left();
    // Each call moves left on past the cell and a gap, so the cells must be asked for once each,
    // in the order they stand in the row.
    const auto cell = [&](double width) {
        const QRectF rect(left, row.top(), width, row.height());
        left += width + gap;
        return rect;
    };
    page.text(cell(rankWidth), QString::number(team.rank), font, Qt::AlignVCenter | Qt::AlignRight);
    QString shown = team.team;
    if (!team.listed)
        shown += QStringLiteral(" (not listed)");
    if (team.state == PickState::Declined)
        shown += QStringLiteral(" declined");
    page.text(cell(teamWidth), shown, name);
    page.abilities(cell(abilitiesWidth), team.abilities, small);
    page.text(cell(editWidth), team.firstEdit, font);
    page.picture(cell(pictureWidth).adjusted(0, page.points(2), 0, -page.points(2)), team.picture);
    if (picked) {
        const double middle = row.center().y();
        // By now left is one gap past the picture cell, so taking off the picture and two gaps
        // ends the line at the edit cell's right edge. Rank and picture stay uncrossed.
        painter.drawLine(QPointF(row.left() + rankWidth + gap, middle), QPointF(left - pictureWidth - 2 * gap, middle));
    }
    painter.setPen(QColor(200, 200, 200));
    painter.drawLine(QPointF(row.left(), row.bottom()), QPointF(row.right(), row.bottom()));
}

} // namespace

QList<PickSheetList> pickSheetOf(const ProgramFolder &folder, const PickList &picks, const QSet<QString> &listed)
{
    TeamTable table(folder);
    const QStringList captions = table.layout().checkBoxCaptions();
    QList<PickSheetList> lists;
    for (int list = 0; list < PickList::listCount; ++list) {
        const QList<PickEntry> &entries = picks.entries(list);
        QStringList teams;
        for (const PickEntry &entry : entries)
            teams.append(entry.team);
        // One table serves the lists in turn. Below, row i is paired with entry i, so the teams
        // must go in in the entries' order.
        table.setTeams(teams);
        PickSheetList sheet{PickList::heading(list), {}};
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const TeamTableRow &row = table.row(i);
            PickSheetTeam team;
            team.rank = i + 1;
            team.team = row.team;
            team.state = entries.at(i).state;
            team.listed = listed.contains(row.team);
            for (qsizetype n = 0; n < row.marks.size(); ++n) {
                // Unmarked boxes are left out; any other mark is listed, in bold only when it is
                // Mark::Marked. value() gives an empty caption should a record have more marks
                // than the layout has captions.
                if (row.marks.at(n) != Mark::None)
                    team.abilities.append({captions.value(n), row.marks.at(n) == Mark::Marked});
            }
            team.firstEdit = row.edits.value(0);
            if (!row.picture.isEmpty())
                team.picture = folder.resolve(row.picture);
            sheet.teams.append(std::move(team));
        }
        lists.append(std::move(sheet));
    }
    return lists;
}

// Equals the last number advance is given when the sheet is painted to its end, so it can serve as
// the total for progress.
qsizetype pickSheetTeamCount(const QList<PickSheetList> &lists)
{
    qsizetype teams = 0;
    for (const PickSheetList &list : lists)
        teams += list.teams.size();
    return teams;
}

bool paintPickSheet(QPagedPaintDevice &device, const QList<PickSheetList> &lists, const PickSheetProgress &advance)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw Failure(QStringLiteral("The pick sheet could not be printed"));
    Page page(painter, device);
    const double headingHeight = page.points(30);
    // The rows share out the height below the heading: on A4 with 15 mm margins, about 727 points
    // / 24, or 30 points each.
    const double rowHeight = (page.height() - headingHeight) / pickSheetTeamsPerPage;
    QFont heading;
    heading.setPointSizeF(14);
    heading.setBold(true);
    bool firstPage = true;
    qsizetype painted = 0;
    for (const PickSheetList &list : lists) {
        // The test for 0 gives an empty list a page with its heading. 24 teams take one page; 25
        // take two, starting at 0 and 24.
        for (qsizetype first = 0; first == 0 || first < list.teams.size(); first += pickSheetTeamsPerPage) {
            // Beginning the painter already opened the first page, so asking for one there would
            // leave a blank sheet in front.
            if (!firstPage)
                device.newPage();
            firstPage = false;
            // paintTeam leaves the pen light grey from the line under its row.
            painter.setPen(Qt::black);
            page.text(QRectF(0, 0, page.width(), headingHeight), list.heading, heading, Qt::AlignTop);
            const qsizetype last = qMin(first + pickSheetTeamsPerPage, list.teams.size());
            for (qsizetype i = first; i < last; ++i) {
                paintTeam(page, QRectF(0, headingHeight + (i - first) * rowHeight, page.width(), rowHeight),
                          list.teams.at(i));
                // The count runs on across lists and pages.
                if (advance && !advance(++painted)) {
                    painter.end();
                    return false;
                }
            }
        }
    }
    painter.end();
    return true;
}

QPageSize localPageSize()
{
    // Locales with the United Kingdom's imperial system are not matched here and get A4.
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

bool writePickSheetPdf(const QList<PickSheetList> &lists, const QString &path, const PickSheetProgress &advance)
{
    StagedFileWriter file(path);
    WriterDevice device(file);
    bool whole = false;
    {
        // The writer lives in a block of its own, so it is finished with the device before the
        // failure is looked at.
        QPdfWriter writer(&device);
        writer.setPageSize(localPageSize());
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(QStringLiteral("Pick sheet"));
        writer.setCreator(QStringLiteral("Dudozive"));
        writer.setResolution(300);
        // A failed write (a full disk) stops the painting there.
        whole = paintPickSheet(writer, lists,
                               [&](qsizetype painted) { return !device.failure && (!advance || advance(painted)); });
    }
    // Checked before whole: a failed write also makes the painting return false, which would pass
    // for a stop by advance. A write failing as the painter ends, after the last team, leaves
    // whole true and is caught here too.
    if (device.failure)
        throw *device.failure;
    if (whole)
        file.commit();
    return whole;
}
