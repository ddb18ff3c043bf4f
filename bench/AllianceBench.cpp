// An alliance of twenty panels that all show the default picture.

#include "Fixtures.h"
#include "Harness.h"
#include "ImageControl.h"
#include "JpegPicture.h"
#include "PictureCache.h"
#include "TeamPanel.h"
#include "TeamWindow.h"
#include "TestFolder.h"

#include <QApplication>

#include <memory>

namespace {

constexpr int allianceSize = 20;

QString teamName(int n) { return QStringLiteral("team%1").arg(n + 1, 2, 10, QLatin1Char('0')); }

// Delivers the layout and paint events that earlier steps posted.
void settle() { QCoreApplication::processEvents(); }

int widgetCount(const QWidget &window) { return int(window.findChildren<QWidget *>().size()); }

// A program folder with a layout, "bksub.jpg" and the team files.
class Alliance
{
public:
    Alliance()
    {
        m_folder.write(QStringLiteral("edit.dat"), layoutFile());
        writeJpeg(m_folder.filePath(QStringLiteral("bksub.jpg")), QSize(4000, 3000), JpegKind::Noisy);
        for (int n = 0; n < allianceSize; ++n)
            m_folder.write(teamName(n) + QStringLiteral(".rob"),
                           crlfLines({"#rup", "!limbo", memoLine(n), "@", "<**********>"}));
    }

    // A team window showing the first teams, all but the first dropped on it.
    std::unique_ptr<TeamWindow> open(int teams)
    {
        std::unique_ptr<TeamWindow> form(
            TeamWindow::create(m_folder.folder(), teamName(0) + QStringLiteral(".rob")));
        settle();
        for (int n = 1; n < teams; ++n) {
            drop(*form, n);
            settle();
        }
        return form;
    }

    // Adds team n to the window as a drop from the main list does.
    void drop(TeamWindow &form, int n) { form.addTeam(teamName(n)); }

private:
    TestFolder m_folder;
};

enum class Repaint { Left, Included };

// Dropping team n onto a window that shows the n - 1 before it, with or
// without the window's repaint that follows; checks that only the new panel
// was built and no picture decoded again.
Sample dropSample(Alliance &alliance, int n, Repaint repaint)
{
    return [&alliance, n, repaint] {
        const std::unique_ptr<TeamWindow> form = alliance.open(n - 1);
        const int widgetsBefore = widgetCount(*form);
        const int decodesBefore = jpegDecodeCount();
        const double seconds = timeOf([&] {
            alliance.drop(*form, n - 1);
            if (repaint == Repaint::Included)
                settle();
        });
        settle();
        require(form->panels().size() == n, QStringLiteral("the drop added no panel"));
        const int built = widgetCount(*form) - widgetsBefore;
        require(built == 1 + int(form->panels()[n - 1]->findChildren<QWidget *>().size()),
                QStringLiteral("the drop built more than the new panel"));
        require(jpegDecodeCount() == decodesBefore, QStringLiteral("the drop decoded the picture again"));
        return seconds;
    };
}

void benchDecodes(Alliance &alliance)
{
    clearPictureCache();
    const int before = jpegDecodeCount();
    const std::unique_ptr<TeamWindow> form = alliance.open(allianceSize);
    const int decodes = jpegDecodeCount() - before;
    for (const TeamPanel *panel : form->panels()) {
        const ImageControl *image = panel->image();
        require(image && image->hasPicture(), QStringLiteral("a panel shows no picture"));
    }
    printFigure(QStringLiteral("alliance of %1 panels showing bksub.jpg (4000x3000): decodes").arg(allianceSize),
                QString::number(decodes), QStringLiteral("1 decode"), decodes == 1);
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    progress(QStringLiteral("alliance: writing the program folder"));
    Alliance alliance;

    progress(QStringLiteral("alliance: decodes"));
    benchDecodes(alliance);

    progress(QStringLiteral("alliance: drops"));
    Row drop;
    drop.name = QStringLiteral("drop the %1th team on an alliance (addTeam)").arg(allianceSize);
    drop.referenceName = QStringLiteral("drop the 2nd team");
    drop.timing = compare(dropSample(alliance, allianceSize, Repaint::Left), dropSample(alliance, 2, Repaint::Left));
    drop.maxRatio = 1.5;
    drop.memory = QStringLiteral("1 panel built, 0 decodes per drop");
    printRow(drop);

    // Qt repaints a window whole when it is resized, so this part grows with the panels shown.
    Row repainted;
    repainted.name = drop.name + QStringLiteral(", then the repaint");
    repainted.referenceName = drop.referenceName + QStringLiteral(", then the repaint");
    repainted.timing =
        compare(dropSample(alliance, allianceSize, Repaint::Included), dropSample(alliance, 2, Repaint::Included));
    printRow(repainted);
    return 0;
}
