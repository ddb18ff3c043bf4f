/*
 * Counts opens of one file from a non-blocking inotify queue: the constructor sets the watch, and
 * opens() drains the waiting events into a running total.
 */
#include "tests/support/FileOpens.h"

#include <QFile>

#include <cstdlib>

#include <sys/inotify.h>
#include <unistd.h>

FileOpenCounter::FileOpenCounter(const QString &fileName)
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd < 0 || inotify_add_watch(m_fd, QFile::encodeName(fileName).constData(), IN_OPEN) < 0)
        std::abort();
}

FileOpenCounter::~FileOpenCounter() { ::close(m_fd); }

int FileOpenCounter::opens()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        // An empty queue gives -1 at once instead of waiting, which ends the loop.
        if (got <= 0)
            return m_opens;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->mask & IN_OPEN)
                ++m_opens;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}
