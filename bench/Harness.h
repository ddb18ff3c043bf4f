#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// One run of what is measured: the seconds it took, its set-up left out.
using Sample = std::function<double()>;

// The seconds op takes.
double timeOf(const std::function<void()> &op);

struct Timing
{
    // Medians, in seconds.
    double subject;
    double reference;
    // The median of subject / reference over runs taken side by side: a
    // change in the load of a shared machine falls on both runs of a pair alike.
    double ratio;
};

// Samples subject and reference by turns, at least samples pairs of them.
Timing compare(const Sample &subject, const Sample &reference, int samples = 11);

// One line of the table: the subject's time against its reference's.
struct Row
{
    QString name;
    QString referenceName;
    Timing timing;
    // The ratio subject / reference may not exceed this; 0 for no target.
    double maxRatio = 0;
    // Peak memory, or another figure that belongs with the line.
    QString memory;
    // A target besides the ratio (memory, a count) and whether it holds.
    QString otherTarget;
    bool otherHolds = true;
};

// Prints the row tab-separated on stdout, for bench/run to lay out.
void printRow(const Row &row);

// A line for a figure without a reference, such as a count, with the figures that belong with it.
void printFigure(const QString &name, const QString &value, const QString &target, bool holds,
                 const QString &figures = QString());

QString formatSeconds(double seconds);
QString formatMiB(double bytes);

// Runs program with args and returns the numbers it prints, separated by blanks.
QList<double> runForNumbers(const QString &program, const QStringList &args);
// Runs program with args and returns the one number it prints.
double runForNumber(const QString &program, const QStringList &args);
// Runs this program again with args, for a measurement in a fresh process.
QList<double> runSelfForNumbers(const QStringList &args);
double runSelfForNumber(const QStringList &args);

// Shows window and delivers events until it is on screen and part of it has
// been painted: the moment a user first sees it.
void showUntilPainted(QWidget &window, QWidget &part);

// Stops the benchmark when what it measured did not do its job.
void require(bool condition, const QString &what);

// Progress on stderr, so stdout holds only the table.
void progress(const QString &text);

// Qt parts run without a display; Qt's warnings stay out of the output.
void useOffscreenPlatform();
