#pragma once

#include <QString>

// Counts how often a file is opened, through the kernel's inotify: a decode
// of a picture opens its file once, a look at its size and time does not.
class FileOpenCounter
{
public:
    explicit FileOpenCounter(const QString &fileName);
    ~FileOpenCounter();
    FileOpenCounter(const FileOpenCounter &) = delete;
    FileOpenCounter &operator=(const FileOpenCounter &) = delete;

    // The opens since the counter was made.
    int opens();

private:
    int m_fd;
    int m_opens = 0;
};
