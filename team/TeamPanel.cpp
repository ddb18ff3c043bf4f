#include "team/TeamPanel.h"

#include "platform/Checked.h"
#include "platform/Dialogs.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/Guard.h"
#include "team/ImageControl.h"
#include "records/Layout.h"
#include "platform/Names.h"
#include "records/TeamFile.h"
#include "platform/TextFile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextOption>

#include <limits>

namespace {

// A memo lays out an unbroken word in time growing with its square: 20,000
// characters take a tenth of a second, a 10 MB word hours. A line this long is
// no note a scout typed, so the memo then breaks it anywhere, which is fast.
constexpr qsizetype longestWordWrappedLine = 20000;

const QString &defaultPicture = ProgramFolder::defaultPictureName;

void setBold(QCheckBox *box, bool bold)
{
    QFont font = box->font();
    font.setBold(bold);
    box->setFont(font);
}

TeamFile::Mark markOf(const QCheckBox *box)
{
    if (!box->isChecked())
        return TeamFile::Mark::Unchecked;
    return box->font().bold() ? TeamFile::Mark::Bold : TeamFile::Mark::Checked;
}

// The memo's lines as a memo counts them: a break at the very end starts no line.
QStringList memoLines(const QPlainTextEdit *memo)
{
    // The raw text keeps no-break spaces, which the plain text turns into blanks.
    QString text = memo->document()->toRawText();
    text.replace(QChar::LineSeparator, QChar::ParagraphSeparator);
    QStringList lines = text.split(QChar::ParagraphSeparator);
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// The position of a slot among the check boxes or the edits (the last one
// holding it); 255 when it holds none.
int positionOf(const QList<std::uint8_t> &held, qsizetype slot)
{
    const qsizetype position = held.lastIndexOf(std::uint8_t(slot));
    return position < 0 ? 255 : int(position);
}

} // namespace

TeamPanel::TeamPanel(const ProgramFolder &folder, const QString &fileName, QWidget *parent)
    : QGroupBox(parent)
    , m_folder(folder)
    , m_fileName(fileName)
{
}

TeamPanel::~TeamPanel() = default;

void TeamPanel::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    setTitle(teamNameOf(fileName));
}

template <typename Control>
Control *TeamPanel::controlIn(qsizetype slot) const
{
    return slot < m_slots.size() ? qobject_cast<Control *>(m_slots.at(slot).data()) : nullptr;
}

QCheckBox *TeamPanel::checkBox(int n) const
{
    return n >= 0 && n < m_checkBoxSlots.size() ? controlIn<QCheckBox>(m_checkBoxSlots.at(n)) : nullptr;
}

QLineEdit *TeamPanel::edit(int n) const
{
    return n >= 0 && n < m_editSlots.size() ? controlIn<QLineEdit>(m_editSlots.at(n)) : nullptr;
}

QPlainTextEdit *TeamPanel::memo() const { return controlIn<QPlainTextEdit>(m_memoSlot); }

ImageControl *TeamPanel::image() const { return controlIn<ImageControl>(m_imageSlot); }

QList<QWidget *> TeamPanel::slotControls() const
{
    QList<QWidget *> controls;
    for (const QPointer<QWidget> &control : m_slots)
        controls.append(control.data());
    return controls;
}

void TeamPanel::place(QWidget *control, const QRect &bounds)
{
    // Positions count from the group box's own top-left corner, caption and
    // frame included, so a layout's numbers mean the same on every style.
    control->setGeometry(bounds);
    // A panel built into a window already shown would otherwise hide it.
    control->show();
    m_slots.last() = control;
}

void TeamPanel::build()
{
    if (m_built)
        return;
    m_built = true;
    // Filling the controls from the files is no change of the user's.
    const auto unmodified = qScopeGuard([this] { m_modified = false; });
    const auto modified = [this] { markModified(); };

    // Refused before any control exists, so no panel is left half-built.
    const QString teamFile = m_folder.filePath(m_fileName);
    FileServices::refuseTooLarge(teamFile);
    LayoutReader layout(m_folder.filePath(ProgramFolder::layoutName));
    resize(layout.panelSize());
    setTitle(teamNameOf(m_fileName));

    while (const std::optional<LayoutRecord> record = layout.next()) {
        m_slots.append(nullptr);
        // Only a control needs a slot number; records of other kinds may lie past the last one.
        const qsizetype slot = m_slots.size() - 1;
        switch (record->kind) {
        case LayoutRecord::Kind::CheckBox: {
            m_checkBoxSlots.append(toSlotNumber(slot));
            auto *box = new QCheckBox(record->text, this);
            place(box, record->bounds);
            box->installEventFilter(this);
            connect(box, &QCheckBox::toggled, this, modified);
            break;
        }
        case LayoutRecord::Kind::Image: {
            m_imageSlot = toSlotNumber(slot);
            auto *picture = new ImageControl(this);
            place(picture, record->bounds);
            picture->setStretch(true);
            if (FileServices::readableFileExists(m_folder.filePath(defaultPicture))) {
                m_pictureFile = defaultPicture;
                showPicture();
            }
            connect(picture, &ImageControl::clicked, this, guardedSlot(this, &TeamPanel::choosePicture));
            break;
        }
        case LayoutRecord::Kind::Memo: {
            m_memoSlot = toSlotNumber(slot);
            auto *notes = new QPlainTextEdit(this);
            place(notes, record->bounds);
            notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            connect(notes, &QPlainTextEdit::textChanged, this, modified);
            break;
        }
        case LayoutRecord::Kind::Edit: {
            m_editSlots.append(toSlotNumber(slot));
            auto *line = new QLineEdit(this);
            // Qt cuts an edit's text at 32767 characters; a longer line of the file must come back whole.
            line->setMaxLength(std::numeric_limits<int>::max());
            line->setText(record->text);
            place(line, record->bounds);
            connect(line, &QLineEdit::textChanged, this, modified);
            break;
        }
        case LayoutRecord::Kind::None:
            break;
        }
    }

    if (FileServices::readableFileExists(teamFile))
        readTeamFile();
    m_complete = true;
}

void TeamPanel::readTeamFile()
{
    QPlainTextEdit *notes = memo();
    // Filled in one go, also when the file fails partway: appending line by line is slow for long notes.
    QString noteText;
    bool longLine = false;
    const auto fillNotes = qScopeGuard([&] {
        if (longLine)
            notes->setWordWrapMode(QTextOption::WrapAnywhere);
        if (!noteText.isEmpty())
            notes->setPlainText(noteText);
    });

    TeamFile::read(m_folder.filePath(m_fileName), [&](const TeamFile::Entry &entry) {
        switch (entry.kind) {
        case TeamFile::Entry::Kind::Mark:
            if (QCheckBox *box = checkBox(entry.number)) {
                box->setChecked(true);
                if (entry.bold)
                    setBold(box, true);
            } else {
                m_keptLines.append(entry.line);
            }
            break;
        case TeamFile::Entry::Kind::MemoLine:
            // Never empty, since a memo line keeps its "-".
            if (notes) {
                if (!noteText.isEmpty())
                    noteText += u'\n';
                noteText += entry.text;
                longLine = longLine || entry.text.size() > longestWordWrappedLine;
            } else {
                m_keptLines.append(entry.line);
            }
            break;
        case TeamFile::Entry::Kind::Picture:
            // With an image, the picture shown is the one saved: a line whose file has gone gives way to it.
            if (!image()) {
                m_keptLines.append(entry.line);
            } else if (FileServices::readableFileExists(m_folder.resolve(entry.text))) {
                m_pictureFile = entry.text;
                showPicture();
            }
            break;
        case TeamFile::Entry::Kind::EditText:
            if (QLineEdit *line = edit(entry.number))
                line->setText(entry.text);
            else
                m_keptLines.append(entry.line);
            break;
        case TeamFile::Entry::Kind::None:
            break;
        }
    });
}

void TeamPanel::showPicture()
{
    if (ImageControl *picture = image())
        showPictureFile(*picture, m_folder.resolve(m_pictureFile));
}

void TeamPanel::choosePicture()
{
    const std::optional<QString> chosen = dialogs().openPicture(pictureFilter, m_folder.path());
    if (!chosen)
        return;
    m_pictureFile = *chosen;
    markModified();
    showPicture();
}

void TeamPanel::toggleMark(QCheckBox *box)
{
    const bool mark = !box->font().bold();
    setBold(box, mark);
    box->setChecked(mark);
    markModified();
}

// Installed on the check boxes only.
bool TeamPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        auto *box = static_cast<QCheckBox *>(watched);
        guarded([&] { toggleMark(box); });
    }
    return QGroupBox::eventFilter(watched, event);
}

void TeamPanel::save() { saveTo(m_fileName); }

void TeamPanel::saveTo(const QString &fileName)
{
    if (!m_complete)
        throw Failure(QStringLiteral("%1 was not saved: its record could not be shown whole").arg(fileName));
    QList<TeamFile::SlotValue> values;
    for (qsizetype slot = 0; slot < m_slots.size(); ++slot) {
        QWidget *control = m_slots.at(slot);
        if (auto *box = qobject_cast<QCheckBox *>(control))
            values.append(TeamFile::SlotValue::checkBox(positionOf(m_checkBoxSlots, slot), markOf(box), box->text()));
        else if (auto *notes = qobject_cast<QPlainTextEdit *>(control))
            values.append(TeamFile::SlotValue::memo(memoLines(notes)));
        else if (qobject_cast<ImageControl *>(control))
            values.append(TeamFile::SlotValue::image(m_pictureFile));
        else if (auto *line = qobject_cast<QLineEdit *>(control))
            values.append(TeamFile::SlotValue::edit(positionOf(m_editSlots, slot), line->text()));
    }
    const TeamFile::Contents contents = TeamFile::format(values, m_keptLines);

    TextFileWriter file(m_folder.filePath(fileName), TextFileWriter::Mode::Atomic);
    for (const QString &line : contents.lines)
        file.writeLine(line);
    file.commit();
    m_modified = false;
    dialogs().showMessage(TeamFile::savedMessage(fileName, contents.unheld));
}
