/*
 * Keeps the one pointer to the dialogs in use, and turns lines into a merge preview and back.
 */
#include "widgets/Dialogs.h"

#include <utility>

namespace {

Dialogs *current = nullptr;

} // namespace

Dialogs::~Dialogs() = default;

Progress::~Progress() = default;

MergePreview MergePreview::ofLines(const QString &summary, const QStringList &lines)
{
    // The function holds its own copy of the list, so the preview may outlive the caller's.
    return {summary, lines.size(), [lines](qsizetype k) { return lines.at(k); }};
}

QStringList MergePreview::lines() const
{
    QStringList all;
    all.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        all.append(line(k));
    return all;
}

Dialogs &dialogs()
{
    Q_ASSERT(current);
    return *current;
}

Dialogs *setDialogs(Dialogs *dialogs) { return std::exchange(current, dialogs); }
