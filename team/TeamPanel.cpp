#include "team/TeamPanel.h"

#include "pictures/JpegDecoder.h"
#include "platform/Dialogs.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"
#include "platform/Guard.h"
#include "records/TeamFile.h"
#include "records/TeamStore.h"
#include "team/ImageControl.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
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

// No, the default, keeps what the other window or program wrote.
bool mayReplaceChangedFile(const QString &fileName)
{
    const QString question =
        QStringLiteral("%1 was changed since this window read it. Replace it with this window's record?").arg(fileName);
    return dialogs().ask(question, false, Answer::No) == Answer::Yes;
}

} // namespace

TeamPanel::TeamPanel(TeamStore &store, const QString &teamName, QWidget *parent)
    : QGroupBox(parent)
    , m_store(store)
    , m_teamName(teamName)
{
    connect(&m_store, &TeamStore::teamsWritten, this, &TeamPanel::follow);
}

TeamPanel::~TeamPanel() = default;

void TeamPanel::setTeamName(const QString &teamName)
{
    m_teamName = teamName;
    setTitle(teamName);
}

void TeamPanel::build()
{
    if (m_built)
        return;
    m_built = true;
    // Filling the controls from the files is no change of the user's.
    const auto unmodified = qScopeGuard([this] { m_modified = false; });

    // Refused before any control exists, so no panel is left half-built.
    FileServices::refuseTooLarge(m_store.pathOf(m_teamName));
    // The controls are made as the layout is read, so a failure stops the build at the record that holds it.
    LayoutReader layout(m_store.folder().filePath(ProgramFolder::layoutName));
    m_layout.panelSize = layout.panelSize();
    resize(m_layout.panelSize);
    setTitle(m_teamName);
    while (std::optional<LayoutRecord> control = layout.next()) {
        if (control->kind == LayoutRecord::Kind::None)
            continue;
        createControl(*control);
        m_layout.controls.append(std::move(*control));
    }

    TeamRecordReader reader(m_store.folder(), m_layout);
    m_defaultPicture = reader.defaultPicture();
    const QStringList failures = showRead(m_store.read(m_teamName, reader));
    // A picture that cannot be shown keeps no team out: the panel is whole, and saves its picture line as it stands.
    m_complete = true;
    reportPictureFailures(failures);
}

void TeamPanel::reload()
{
    if (!m_complete)
        return;
    const auto unmodified = qScopeGuard([this] { m_modified = false; });
    TeamRecordReader reader(m_store.folder(), m_layout);
    reportPictureFailures(showRead(m_store.read(m_teamName, reader)));
}

QStringList TeamPanel::showRead(TeamStore::Shown read)
{
    m_record = std::move(read.record);
    m_fileState = read.state;
    return showRecord();
}

void TeamPanel::follow(const QStringList &written)
{
    // A panel with changes keeps them; its next Save asks before replacing the file.
    // A name in another letter case may have written this team's file ("ALPHA" into alpha.rob): the file tells.
    if (m_saving || !m_complete || m_modified || !written.contains(m_teamName, Qt::CaseInsensitive))
        return;
    guarded([this] {
        if (m_fileState.changedAt(m_store.pathOf(m_teamName)))
            reload();
    });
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
    for (qsizetype n = 0; n < m_checkBoxes.size(); ++n) {
        const Mark mark = m_record.marks.value(n, Mark::None);
        m_checkBoxes.at(n)->setChecked(mark != Mark::None);
        setBold(m_checkBoxes.at(n), mark == Mark::Marked);
    }
    for (qsizetype n = 0; n < m_edits.size(); ++n)
        m_edits.at(n)->setText(m_record.edits.value(n));
    if (!m_memos.isEmpty()) {
        QPlainTextEdit *notes = m_memos.constLast();
        const bool longLine = std::any_of(m_record.notes.cbegin(), m_record.notes.cend(),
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
        notes->setPlainText(m_record.notes.join(u'\n'));
    }
    QStringList failures;
    // Every image shows the default picture but the last, which shows the team's own.
    for (qsizetype k = 0; k + 1 < m_images.size(); ++k)
        showPicture(*m_images.at(k), m_defaultPicture, failures);
    if (!m_images.isEmpty()) {
        ImageControl &image = *m_images.constLast();
        const QString picture = m_record.hasOwnPicture() ? m_record.picture : m_defaultPicture;
        // One that is not here (a photo not yet copied in, another computer's path) gives way to the default.
        if (!showPicture(image, picture, failures) && !m_defaultPicture.isEmpty() && picture != m_defaultPicture)
            showPicture(image, m_defaultPicture, failures);
    }
    failures.removeDuplicates();
    return failures;
}

TeamRecord TeamPanel::shownRecord() const
{
    TeamRecord record = m_record;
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
    const QString path = m_store.folder().resolve(picture);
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
    const std::optional<QString> chosen = dialogs().openPicture(pictureFilter, m_store.folder().path());
    if (!chosen)
        return;
    ImageControl &image = *m_images.constLast();
    // Decoded first: a picture that cannot be shown is neither copied in nor recorded.
    const QImage fitted = fittedPictureFor(image, *chosen);
    m_record.picture = m_store.copyPictureIn(*chosen, m_teamName);
    markModified();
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

bool TeamPanel::save()
{
    // The team's file may be one whose name differs in letter case.
    const QString fileName = QFileInfo(m_store.pathOf(m_teamName)).fileName();
    if (!m_complete)
        throw Failure(QStringLiteral("%1 was not saved: its record could not be shown whole").arg(fileName));
    const TeamRecord record = shownRecord();
    const TeamFileLines file = record.lines(m_layout);
    // Its own write is nothing to show anew.
    const QScopedValueRollback saving(m_saving, true);
    // What another window or program wrote would be lost without a word.
    std::optional<TeamFileState> saved = m_store.save(m_teamName, file.lines, m_fileState, TeamStore::IfChanged::Keep);
    if (!saved) {
        if (!mayReplaceChangedFile(fileName))
            return false;
        saved = m_store.save(m_teamName, file.lines, m_fileState, TeamStore::IfChanged::Replace);
    }
    m_fileState = *saved;
    m_record = record;
    m_modified = false;
    dialogs().showMessage(TeamFile::savedMessage(fileName, file.unheld));
    return true;
}
