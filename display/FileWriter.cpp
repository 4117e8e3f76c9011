/*
 * Takes bytes from callers and writes them to a file descriptor on a thread of its own, so that
 * callers seldom wait for the disk. write() appends to m_pending under m_mutex; run() swaps that
 * buffer out, writes it with the lock released and signals m_progress, while m_wake brings news to
 * the thread. The first failure stays in m_failure: later bytes are dropped, and takeError() hands
 * it over once. The descriptor has to stay open until the destructor has joined the thread.
 */
#include "display/FileWriter.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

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

void FileWriter::write(QByteArrayView bytes)
{
    if (!bytes.isEmpty())
        write([bytes](QByteArray &pending) { pending.append(bytes); });
}

void FileWriter::write(const std::function<void(QByteArray &)> &append)
{
    std::unique_lock lock(m_mutex);
    // Bytes being written count too. The limit is tested only before the append, so one large
    // append may pass it.
    m_progress.wait(lock, [this] { return m_pending.size() + m_writing < queueLimit; });
    const qsizetype before = m_pending.size();
    append(m_pending);
    if (m_pending.size() == before)
        return;
    if (before == 0)
        m_pendingSince = Clock::now();
    // The thread learns of the first bytes of a piece (it then waits for the delay) and of a
    // full piece; bytes in between cost no wake-up.
    const bool wake = before == 0 || (before < pieceSize && m_pending.size() >= pieceSize);
    lock.unlock();
    if (wake)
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
    // Being counted makes due() true, so pending bytes go out without waiting for writeDelay.
    ++m_waiters;
    m_wake.notify_one();
    m_progress.wait(lock, [this] { return idle(); });
    --m_waiters;
}

OutputFileError FileWriter::takeError()
{
    std::lock_guard lock(m_mutex);
    if (m_failure == 0 || m_failureTaken)
        return {};
    m_failureTaken = true;
    return OutputFileError::fromErrno(m_failure);
}

bool FileWriter::due() const
{
    return m_stopping || m_syncRequested || m_waiters > 0 || m_pending.size() >= pieceSize
        || Clock::now() >= m_pendingSince + writeDelay;
}

// Stops only once everything given is written, so that closing the file loses nothing.
void FileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_pending.isEmpty() && !m_syncRequested) {
            if (m_stopping)
                return;
            m_wake.wait(lock);
            continue;
        }
        if (!due()) {
            m_wake.wait_until(lock, m_pendingSince + writeDelay);
            continue;
        }
        const QByteArray bytes = std::exchange(m_pending, QByteArray());
        m_pending.reserve(pieceSize);
        const bool syncing = std::exchange(m_syncRequested, false);
        // After a failure the bytes are still taken, then dropped, so that callers waiting for
        // room or for idleness get on.
        const bool failed = m_failure != 0;
        m_writing = bytes.size();
        m_working = true;
        lock.unlock();
        int failure = failed ? 0 : writeOut(bytes);
        // The request was taken together with the bytes, so the sync comes after everything queued
        // before it.
        if (!failed && failure == 0 && syncing)
            failure = syncOut();
        lock.lock();
        if (failure != 0 && m_failure == 0)
            m_failure = failure;
        m_writing = 0;
        m_working = false;
        m_progress.notify_all();
    }
}

int FileWriter::writeOut(const QByteArray &bytes) const
{
    const char *next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // The system may take fewer bytes than offered: after 100 of 300 the loop goes on with the
        // remaining 200.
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
