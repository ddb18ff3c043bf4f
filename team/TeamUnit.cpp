#include "TeamUnit.h"

#include "FileServices.h"
#include "Guard.h"
#include "ImageControl.h"
#include "Layout.h"
#include "Names.h"
#include "Pictures.h"
#include "TeamFile.h"
#include "TextFile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextOption>

#include <limits>

// Sees the mouse presses on the panel's check boxes and is the receiver of
// every connection to its controls, so none outlives the record.
class PanelEvents : public QObject
{
public:
    explicit PanelEvents(tTeam &team)
        : m_team(team)
    {
    }

protected:
    // Installed on check boxes only.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *box = static_cast<QCheckBox *>(watched);
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            guarded([&] { m_team.CheckboxMouseDown(box, button); });
        }
        return false;
    }

private:
    tTeam &m_team;
};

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

std::uint8_t lastPosition(const GrowList<std::uint8_t> &held, std::uint8_t slot)
{
    std::uint8_t position = 255;
    for (qsizetype n = 0; n < held.size(); ++n) {
        if (held[n] == slot)
            position = std::uint8_t(n);
    }
    return position;
}

} // namespace

tTeam::tTeam(const QString &fileName)
    : FileName(fileName)
    , m_events(std::make_unique<PanelEvents>(*this))
{
}

tTeam::~tTeam() = default;

template <typename Control>
Control *tTeam::controlIn(qsizetype slot) const
{
    return slot < Controls.size() ? qobject_cast<Control *>(Controls[slot].data()) : nullptr;
}

ImageControl *tTeam::image() const { return controlIn<ImageControl>(ImageSlot); }

QPlainTextEdit *tTeam::memo() const { return controlIn<QPlainTextEdit>(MemoSlot); }

void tTeam::place(QWidget *control, const QRect &bounds, qsizetype slot)
{
    // Positions count from the group box's own top-left corner, caption and
    // frame included, so a layout's numbers mean the same on every style.
    control->setGeometry(bounds);
    // A panel built into a window already shown would otherwise hide it.
    control->show();
    Controls[slot] = control;
}

void tTeam::BuildPanel(QGroupBox *panel)
{
    if (!LayoutPending)
        return;
    LayoutPending = false;
    // Filling the controls from the files is no change of the user's.
    const auto unmodified = qScopeGuard([this] { m_modified = false; });
    const auto modified = [this] { markModified(); };

    LayoutReader layout(QStringLiteral("edit.dat"));
    panel->resize(layout.panelSize());
    panel->setTitle(TeamNameOf(FileName));

    while (const std::optional<LayoutRecord> record = layout.next()) {
        Controls.append(nullptr);
        const qsizetype slot = Controls.size() - 1;
        switch (record->kind) {
        case LayoutRecord::Kind::CheckBox: {
            CheckBoxes.append(toSlotNumber(slot));
            auto *box = new QCheckBox(record->text, panel);
            place(box, record->bounds, slot);
            box->installEventFilter(m_events.get());
            QObject::connect(box, &QCheckBox::toggled, m_events.get(), modified);
            break;
        }
        case LayoutRecord::Kind::Image: {
            ImageSlot = toSlotNumber(slot);
            auto *picture = new ImageControl(panel);
            place(picture, record->bounds, slot);
            picture->setStretch(true);
            if (FileServices::fileExists(QStringLiteral("bksub.jpg"))) {
                PictureFile = QStringLiteral("bksub.jpg");
                ShowPicture();
            }
            QObject::connect(picture, &ImageControl::clicked, m_events.get(),
                             [this] { guarded([this] { ImageClick(); }); });
            break;
        }
        case LayoutRecord::Kind::Memo: {
            MemoSlot = toSlotNumber(slot);
            auto *notes = new QPlainTextEdit(panel);
            place(notes, record->bounds, slot);
            notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            QObject::connect(notes, &QPlainTextEdit::textChanged, m_events.get(), modified);
            break;
        }
        case LayoutRecord::Kind::Edit: {
            Edits.append(toSlotNumber(slot));
            auto *edit = new QLineEdit(panel);
            // Qt cuts an edit's text at 32767 characters; a longer line of the file must come back whole.
            edit->setMaxLength(std::numeric_limits<int>::max());
            edit->setText(record->text);
            place(edit, record->bounds, slot);
            QObject::connect(edit, &QLineEdit::textChanged, m_events.get(), modified);
            break;
        }
        case LayoutRecord::Kind::None:
            break;
        }
    }

    if (FileServices::fileExists(FileName))
        readTeamFile();
}

void tTeam::readTeamFile()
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

    TeamFile::read(FileName, [&](const TeamFile::Entry &entry) {
        switch (entry.kind) {
        case TeamFile::Entry::Kind::Mark:
            if (entry.number < CheckBoxes.size()) {
                auto *box = controlIn<QCheckBox>(CheckBoxes[entry.number]);
                box->setChecked(true);
                if (entry.bold)
                    setBold(box, true);
            }
            break;
        case TeamFile::Entry::Kind::MemoLine:
            // Never empty, since a memo line keeps its "-".
            if (notes) {
                if (!noteText.isEmpty())
                    noteText += u'\n';
                noteText += entry.text;
                longLine = longLine || entry.text.size() > longestWordWrappedLine;
            }
            break;
        case TeamFile::Entry::Kind::Picture:
            if (image() && FileServices::fileExists(entry.text)) {
                PictureFile = entry.text;
                ShowPicture();
            }
            break;
        case TeamFile::Entry::Kind::EditText:
            if (entry.number < Edits.size())
                controlIn<QLineEdit>(Edits[entry.number])->setText(entry.text);
            break;
        case TeamFile::Entry::Kind::None:
            break;
        }
    });
}

void tTeam::ShowPicture()
{
    if (ImageControl *picture = image())
        showPictureFile(*picture, PictureFile);
}

void tTeam::ImageClick()
{
    const std::optional<QString> chosen = PictureDialog.Execute();
    if (!chosen)
        return;
    PictureFile = *chosen;
    markModified();
    ShowPicture();
}

void tTeam::CheckboxMouseDown(QCheckBox *sender, Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    const bool mark = !sender->font().bold();
    setBold(sender, mark);
    sender->setChecked(mark);
    markModified();
}

std::uint8_t tTeam::CheckboxNumber(std::uint8_t slot) const { return lastPosition(CheckBoxes, slot); }

std::uint8_t tTeam::EditNumber(std::uint8_t slot) const { return lastPosition(Edits, slot); }

void tTeam::Save() { SaveToFile(FileName); }

void tTeam::SaveToFile(const QString &name)
{
    QList<TeamFile::SlotValue> values;
    for (qsizetype slot = 0; slot < Controls.size(); ++slot) {
        QWidget *control = Controls[slot];
        if (auto *box = qobject_cast<QCheckBox *>(control))
            values.append(TeamFile::SlotValue::checkBox(CheckboxNumber(toSlotNumber(slot)), markOf(box), box->text()));
        else if (auto *notes = qobject_cast<QPlainTextEdit *>(control))
            values.append(TeamFile::SlotValue::memo(memoLines(notes)));
        else if (qobject_cast<ImageControl *>(control))
            values.append(TeamFile::SlotValue::image(PictureFile));
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            values.append(TeamFile::SlotValue::edit(EditNumber(toSlotNumber(slot)), edit->text()));
    }
    const TeamFile::Contents contents = TeamFile::format(values);

    TextFileWriter file(name, TextFileWriter::Mode::Atomic);
    for (const QString &line : contents.lines)
        file.writeLine(line);
    file.commit();
    m_modified = false;
    dialogs().showMessage(TeamFile::savedMessage(name, contents.unheld));
}
