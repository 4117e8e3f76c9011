#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sys/inotify.h>
#include <unistd.h>

namespace tess::test {

// Counts how often a file is replaced as the program replaces its files: a finished temporary
// renamed over it. Watches the file's folder (made when missing), so that the count goes on
// across replacements and also sees the file's first creation.
class FileReplacements
{
public:
    explicit FileReplacements(const QString &file)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , m_name(QFile::encodeName(QFileInfo(file).fileName()))
    {
        const QString folder = QFileInfo(file).absolutePath();
        QDir().mkpath(folder);
        // Both ends of each rename: the system folds repeated identical events into one, and the
        // temporary's name between two arrivals keeps them apart.
        ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~FileReplacements() { ::close(m_fd); }
    FileReplacements(const FileReplacements &) = delete;
    FileReplacements &operator=(const FileReplacements &) = delete;

    // The replacements since the last call (or since the watch began). The events of a rename are
    // queued before the rename returns, so the count is complete once the writer has returned.
    int take()
    {
        int count = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t length; (length = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (const char *next = buffer; next < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(next);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && m_name == event->name)
                    ++count;
                next += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    int m_fd;
    QByteArray m_name;
};

} // namespace tess::test
