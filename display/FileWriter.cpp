#include "display/FileWriter.h"

#include <cerrno>
#include <unistd.h>

FileWriter::FileWriter(int fd)
    : m_fd(fd)
    , m_thread([this] { run(); })
{
}

FileWriter::~FileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void FileWriter::write(QByteArray bytes)
{
    if (bytes.isEmpty())
        return;
    std::unique_lock lock(m_mutex);
    m_progress.wait(lock, [this] { return m_queued < queueLimit; });
    m_queued += bytes.size();
    m_queue.push_back(std::move(bytes));
    lock.unlock();
    m_wake.notify_one();
}

void FileWriter::sync()
{
    {
        std::lock_guard lock(m_mutex);
        m_syncRequested = true;
    }
    m_wake.notify_one();
}

void FileWriter::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_progress.wait(lock, [this] { return idle(); });
}

OutputFileError FileWriter::takeError()
{
    std::lock_guard lock(m_mutex);
    if (m_failure == 0 || m_failureTaken)
        return {};
    m_failureTaken = true;
    return OutputFileError::fromErrno(m_failure);
}

// Stops only once everything queued is written, so that closing the file loses nothing.
void FileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty() || m_syncRequested; });
        if (m_queue.empty() && !m_syncRequested)
            return;
        m_working = true;
        const bool failed = m_failure != 0;
        if (!m_queue.empty()) {
            const QByteArray bytes = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            const int failure = failed ? 0 : writeOut(bytes);
            lock.lock();
            m_queued -= bytes.size();
            if (failure != 0 && m_failure == 0)
                m_failure = failure;
        } else {
            m_syncRequested = false;
            lock.unlock();
            const int failure = failed ? 0 : syncOut();
            lock.lock();
            if (failure != 0 && m_failure == 0)
                m_failure = failure;
        }
        m_working = false;
        m_progress.notify_all();
    }
}

int FileWriter::writeOut(const QByteArray &bytes) const
{
    const char *next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        next += written;
        left -= written;
    }
    return 0;
}

int FileWriter::syncOut() const
{
    // Devices and pipes have nothing to sync (EINVAL); a file has.
    return ::fdatasync(m_fd) != 0 && errno != EINVAL && errno != EROFS ? errno : 0;
}
