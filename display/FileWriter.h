#pragma once

#include "display/OutputFileError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Writes the bytes given to it to a file descriptor on a thread of its own, in the order given,
// and puts them on the disk when asked. The bytes are gathered and written in pieces: as soon as
// a piece is full, and at the latest writeDelay after the first byte of a piece was given, so
// that the system holds everything given up to that much before (a crash or a kill of the
// program loses no more) while a fast stream still costs one write a piece. A disk busy with
// other work may hold a write to a file whose pages are being put on the disk for a good part of
// a second; the thread that gives the bytes only copies them. What waits is bounded: should the
// disk fall that far behind, the giver waits rather than lose data. The first failure is kept
// and later bytes are dropped (writing them would fail too); it is handed to the caller once.
// The descriptor stays the caller's.
class FileWriter
{
public:
    static constexpr qsizetype pieceSize = 64 * 1024;
    static constexpr std::chrono::milliseconds writeDelay { 200 };
    static constexpr qsizetype queueLimit = 64 * 1024 * 1024;

    explicit FileWriter(int fd);
    // Writes what was given and ends the thread.
    ~FileWriter();
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    void write(QByteArrayView bytes);
    // Gives what `append` appends to the byte array it is handed (the bytes waiting to be
    // written), so that a text is made in place, without a copy.
    void write(const std::function<void(QByteArray &)> &append);
    // Puts everything given so far on the disk once it is written.
    void sync();
    // Writes everything given so far at once and waits until it is written (and synced when
    // asked).
    void waitUntilIdle();
    // The failure not handed over yet, or none.
    OutputFileError takeError();

private:
    void run();
    bool idle() const { return m_pending.isEmpty() && !m_syncRequested && !m_working; }
    // Whether the thread writes the bytes waiting (and syncs) now.
    bool due() const;
    // Returns the errno of a failure, or 0.
    int writeOut(const QByteArray &bytes) const;
    int syncOut() const;

    using Clock = std::chrono::steady_clock;

    const int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_progress;
    // Given, not written yet; the first of them given at m_pendingSince.
    QByteArray m_pending;
    Clock::time_point m_pendingSince;
    // Being written by the thread.
    qsizetype m_writing = 0;
    int m_waiters = 0;
    bool m_syncRequested = false;
    bool m_working = false;
    bool m_stopping = false;
    int m_failure = 0;
    bool m_failureTaken = false;
    std::thread m_thread;
};
