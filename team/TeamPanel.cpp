#include "team/TeamPanel.h"

#include "pictures/JpegDecoder.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "records/TeamFile.h"
#include "team/ImageControl.h"
#include "widgets/Dialogs.h"
#include "widgets/Guard.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <limits>

namespace {

// A memo lays out an unbroken word in time growing with its square: 20,000
// characters take a tenth of a second, a 10 MB word hours. A line this long is
// no note a scout typed, so the memo then breaks it anywhere, which is fast.
constexpr qsizetype longestWordWrappedLine = 20000;

void setBold(QCheckBox *box, bool bold)
{
    QFont font = box->font();
    font.setBold(bold);
    box->setFont(font);
}

Mark markOf(const QCheckBox *box)
{
    if (!box->isChecked())
        return Mark::None;
    return box->font().bold() ? Mark::Marked : Mark::Ticked;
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

} // namespace

TeamPanel::TeamPanel(TeamStore &store, const QString &teamName, QWidget *parent)
    : QGroupBox(parent)
    , m_document(store, teamName)
{
    connect(&m_document, &TeamDocument::changedOnDisk, this, &TeamPanel::reload);
}

TeamPanel::~TeamPanel() = default;

void TeamPanel::setTeamName(const QString &teamName)
{
    m_document.setTeamName(teamName);
    setTitle(teamName);
}

void TeamPanel::build()
{
    if (m_built)
        return;
    m_built = true;
    // Filling the controls from the files is no change of the user's.
    const auto unmodified = qScopeGuard([this] { m_document.setModified(false); });

    const TeamStore &store = m_document.store();
    // Refused before any control exists, so no panel is left half-built.
    FileServices::refuseTooLarge(store.pathOf(teamName()));
    // The controls are made as the layout is read, so a failure stops the build at the record that holds it.
    LayoutReader reader(store.folder().filePath(ProgramFolder::layoutName));
    Layout &layout = m_document.layout();
    layout.panelSize = reader.panelSize();
    resize(layout.panelSize);
    setTitle(teamName());
    while (std::optional<LayoutRecord> control = reader.next()) {
        if (control->kind == LayoutRecord::Kind::None)
            continue;
        createControl(*control);
        layout.controls.append(std::move(*control));
    }

    m_document.read();
    const QStringList failures = showRecord();
    // A picture that cannot be shown keeps no team out: the panel is whole, and saves its picture line as it stands.
    m_document.setComplete();
    reportPictureFailures(failures);
}

void TeamPanel::reload()
{
    if (!m_document.isComplete())
        return;
    const auto unmodified = qScopeGuard([this] { m_document.setModified(false); });
    m_document.read();
    reportPictureFailures(showRecord());
}

void TeamPanel::createControl(const LayoutRecord &control)
{
    const auto modified = [this] { markModified(); };
    QWidget *widget = nullptr;
    switch (control.kind) {
    case LayoutRecord::Kind::CheckBox: {
        auto *box = new QCheckBox(control.text, this);
        box->setObjectName(QStringLiteral("checkBox%1").arg(m_checkBoxes.size()));
        box->installEventFilter(this);
        connect(box, &QCheckBox::toggled, this, modified);
        m_checkBoxes.append(box);
        widget = box;
        break;
    }
    case LayoutRecord::Kind::Image: {
        // Its picture is held in the screen's pixels, as a bitmap Qt may allocate.
        if (beyondAllocationLimit((QSizeF(control.bounds.size()) * devicePixelRatioF()).toSize()))
            throw Failure::imageTooLarge(control.bounds.size());
        auto *image = new ImageControl(this);
        image->setObjectName(QStringLiteral("image"));
        connect(image, &ImageControl::clicked, this, guardedSlot(this, &TeamPanel::choosePicture));
        m_images.append(image);
        widget = image;
        break;
    }
    case LayoutRecord::Kind::Memo: {
        auto *notes = new QPlainTextEdit(this);
        notes->setObjectName(QStringLiteral("memo"));
        // Notes past the memo's height would scroll out of sight with no sign of them.
        notes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab moves on to the next control, as everywhere else; Ctrl+Tab types a tab.
        notes->setTabChangesFocus(true);
        notes->installEventFilter(this);
        connect(notes, &QPlainTextEdit::textChanged, this, modified);
        m_memos.append(notes);
        widget = notes;
        break;
    }
    case LayoutRecord::Kind::Edit: {
        auto *line = new QLineEdit(this);
        line->setObjectName(QStringLiteral("edit%1").arg(m_edits.size()));
        // Qt cuts an edit's text at 32767 characters; a longer line of the file must come back whole.
        line->setMaxLength(std::numeric_limits<int>::max());
        line->setText(control.text);
        connect(line, &QLineEdit::textChanged, this, modified);
        // An edit holds one line: a line break pasted or dropped into it becomes a space, as the file stores it.
        connect(line, &QLineEdit::textChanged, line, [line](const QString &text) {
            const QString single = TeamFile::oneLine(text);
            if (single == text)
                return;
            const int cursor = line->cursorPosition();
            line->setText(single);
            line->setCursorPosition(qMin(cursor, int(single.size())));
        });
        m_edits.append(line);
        widget = line;
        break;
    }
    case LayoutRecord::Kind::None:
        return;
    }
    // Positions count from the group box's own top-left corner, caption and
    // frame included, so a layout's numbers mean the same on every style.
    widget->setGeometry(control.bounds);
    // A panel built into a window already shown would otherwise hide it.
    widget->show();
}

QStringList TeamPanel::showRecord()
{
    const TeamRecord &record = m_document.record();
    const QString &defaultPicture = m_document.defaultPicture();
    for (qsizetype n = 0; n < m_checkBoxes.size(); ++n) {
        const Mark mark = record.marks.value(n, Mark::None);
        m_checkBoxes.at(n)->setChecked(mark != Mark::None);
        setBold(m_checkBoxes.at(n), mark == Mark::Marked);
    }
    for (qsizetype n = 0; n < m_edits.size(); ++n)
        m_edits.at(n)->setText(record.edits.value(n));
    if (!m_memos.isEmpty()) {
        QPlainTextEdit *notes = m_memos.constLast();
        const bool longLine = std::any_of(record.notes.cbegin(), record.notes.cend(),
                                          [](const QString &line) { return line.size() > longestWordWrappedLine; });
        // Emptied first: Qt lays out what the memo holds again in the new wrap mode, and a long line held would
        // then be wrapped at words.
        notes->clear();
        notes->setWordWrapMode(longLine ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
        // A line this long fills more than a memo shows: with the scroll bar there
        // from the start, its appearing does not narrow the memo, and Qt does not
        // wrap the whole line a second time.
        notes->setVerticalScrollBarPolicy(longLine ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        // In one go: appending line by line is slow for long notes.
        notes->setPlainText(record.notes.join(u'\n'));
    }
    QStringList failures;
    // Every image shows the default picture but the last, which shows the team's own.
    for (qsizetype k = 0; k + 1 < m_images.size(); ++k)
        showPicture(*m_images.at(k), defaultPicture, failures);
    if (!m_images.isEmpty()) {
        ImageControl &image = *m_images.constLast();
        const QString picture = record.hasOwnPicture() ? record.picture : defaultPicture;
        // One that is not here (a photo not yet copied in, another computer's path) gives way to the default.
        if (!showPicture(image, picture, failures) && !defaultPicture.isEmpty() && picture != defaultPicture)
            showPicture(image, defaultPicture, failures);
    }
    failures.removeDuplicates();
    return failures;
}

TeamRecord TeamPanel::shownRecord() const
{
    TeamRecord record = m_document.record();
    record.marks.clear();
    for (const QCheckBox *box : m_checkBoxes)
        record.marks.append(markOf(box));
    record.edits.clear();
    for (const QLineEdit *line : m_edits)
        record.edits.append(line->text());
    // Lines typed into a memo that is not the last are saved with the notes, not lost.
    record.notes.clear();
    for (const QPlainTextEdit *notes : m_memos)
        record.notes += memoLines(notes);
    return record;
}

bool TeamPanel::showPicture(ImageControl &image, const QString &picture, QStringList &failures) const
{
    if (picture.isEmpty()) {
        image.setPicture(QImage());
        return true;
    }
    const QString path = m_document.store().folder().resolve(picture);
    try {
        showPictureFile(image, path);
    } catch (const Failure &failure) {
        image.showFitted(QImage());
        if (!FileServices::readableFileExists(path))
            return false;
        // Named as a missing file is ("bksub.jpg: File not found").
        failures.append(failure.messageAbout(picture));
    }
    return true;
}

void TeamPanel::reportPictureFailures(const QStringList &failures)
{
    if (!failures.isEmpty())
        dialogs().showError(failures.join(u'\n'));
}

void TeamPanel::choosePicture()
{
    TeamStore &store = m_document.store();
    const std::optional<QString> chosen = dialogs().openPicture(pictureFilter, store.folder().path());
    if (!chosen)
        return;
    ImageControl &image = *m_images.constLast();
    // Decoded first: a picture that cannot be shown is neither copied in nor recorded.
    const QImage fitted = fittedPictureFor(image, *chosen);
    m_document.setPicture(store.copyPictureIn(*chosen, teamName()));
    // The copy holds the bytes just decoded.
    image.showFitted(fitted);
}

void TeamPanel::toggleMark(QCheckBox *box)
{
    const bool mark = !box->font().bold();
    setBold(box, mark);
    box->setChecked(mark);
    markModified();
}

// Installed on the check boxes and the memos.
bool TeamPanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Qt delivers the second press of a quick pair as a double click; every right press marks or clears.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            if (auto *box = qobject_cast<QCheckBox *>(watched))
                guarded([&] { toggleMark(box); });
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Qt types no text for a key with Ctrl held.
        auto *notes = qobject_cast<QPlainTextEdit *>(watched);
        if (notes && key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            notes->insertPlainText(QStringLiteral("\t"));
            return true;
        }
        // Shift+Space is the keyboard's right click, and only that: the box's own Space toggle does not run.
        auto *box = qobject_cast<QCheckBox *>(watched);
        if (box && key->key() == Qt::Key_Space && key->modifiers() == Qt::ShiftModifier) {
            if (!key->isAutoRepeat())
                guarded([&] { toggleMark(box); });
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QGroupBox::eventFilter(watched, event);
}

qint64 TeamPanel::pictureBytes() const
{
    qint64 bytes = 0;
    for (const ImageControl *image : m_images)
        bytes += image->picture().sizeInBytes();
    return bytes;
}

bool TeamPanel::save() { return m_document.save(shownRecord()); }
