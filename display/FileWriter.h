#pragma once

#include "display/OutputFileError.h"

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Writes the bytes given to it to a file descriptor on a thread of its own, in the order given,
// and puts them on the disk when asked. A disk busy with other work may hold a write to a file
// whose pages are being put on the disk for a good part of a second; the thread that hands the
// bytes over only copies them. The queue is bounded: should the disk fall that far behind, the
// caller waits rather than lose data. The first failure is kept and later bytes are dropped
// (writing them would fail too); it is handed to the caller once. The descriptor stays the
// caller's.
class FileWriter
{
public:
    static constexpr qsizetype queueLimit = 64 * 1024 * 1024;

    explicit FileWriter(int fd);
    // Writes what is queued and ends the thread.
    ~FileWriter();
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    void write(QByteArray bytes);
    // Puts everything written so far on the disk once it is written.
    void sync();
    // Waits until everything queued is written (and synced when asked).
    void waitUntilIdle();
    // The failure not handed over yet, or none.
    OutputFileError takeError();

private:
    void run();
    bool idle() const { return m_queue.empty() && !m_syncRequested && !m_working; }
    // Returns the errno of a failure, or 0.
    int writeOut(const QByteArray &bytes) const;
    int syncOut() const;

    const int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_progress;
    std::deque<QByteArray> m_queue;
    qsizetype m_queued = 0;
    bool m_syncRequested = false;
    bool m_working = false;
    bool m_stopping = false;
    int m_failure = 0;
    bool m_failureTaken = false;
    std::thread m_thread;
};
