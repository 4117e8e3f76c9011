/*
 * Moves bytes between a port's record and its device and counts what waits on either side.
 * Functions with Locked in their names need record.lock held by the caller; those outside the
 * anonymous namespace take it themselves, so they must not be called with it held. Output the
 * device does not take stays in record.write until a later call moves it on. Input read ahead from
 * a marked stream stays in record.arrived and is delivered before anything newer.
 */
#include "corvalib/serial/serial_device_io.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace corvalib {
namespace {

using Clock = std::chrono::steady_clock;

// Bytes read ahead from a marked stream at most, about twice what a tty buffers.
constexpr std::size_t readAheadLimit = 8192;

// Writes until all is gone or the device takes no more. If it takes 60 of 100 bytes, sent becomes
// 60 and the next attempt offers the other 40, in this call or a later one.
int32_t moveWriteOnLocked(PortRecord &record)
{
    PortWrite &write = record.write;
    while (write.remaining() > 0) {
        const ssize_t n = ::write(record.device.load(), write.data.data() + write.sent, write.remaining());
        if (n > 0) {
            write.sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            return ioPending;
        } else {
            // A write that returns 0 ends here too. Dropping the rest keeps a later status call
            // from trying the failed write again.
            write.data.clear();
            write.sent = 0;
            return ioFailed;
        }
    }
    write.data.clear();
    write.sent = 0;
    return ioDone;
}

// The kernel's output queue plus what the library still holds; false when the device fails.
bool outputBacklogLocked(PortRecord &record, uint32_t &backlog)
{
    int queued = 0;
    if (ioctl(record.device.load(), TIOCOUTQ, &queued) != 0)
        return false;
    backlog = static_cast<uint32_t>(queued) + static_cast<uint32_t>(record.write.remaining());
    return true;
}

// Moves the base to the present counters after comparing, so an error is reported once. The first
// reading has no base and reports none.
uint32_t takeErrorFlagsLocked(PortRecord &record)
{
    LineCounters now;
    if (record.countersMissing)
        return 0;
    if (!readLineCounters(record.device.load(), now)) {
        // Relies on errno still being that of the failed reading. These two values mean the driver
        // has no counters, which is remembered; after another error the next call asks again.
        record.countersMissing = errno == ENOTTY || errno == EINVAL;
        return 0;
    }
    const uint32_t flags = record.errorBaseKnown ? errorFlagsBetween(record.errorBase, now) : 0;
    record.errorBase = now;
    record.errorBaseKnown = true;
    return flags;
}

// Reads what has arrived, up to max bytes, decoding marks when the kernel sets them. A mark
// cut by the end of a read is completed by the bytes that follow it in the kernel. The count,
// or -1 when the read fails.
int readDecodedLocked(PortRecord &record, uint8_t *buffer, std::size_t max)
{
    const int fd = record.device.load();
    std::size_t total = 0;
    while (total < max) {
        const ssize_t n = ::read(fd, buffer + total, max - total);
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes already gathered are delivered first; the next read will meet a lasting error
        // again.
        if (n < 0 && errno != EAGAIN)
            return total > 0 ? static_cast<int>(total) : -1;
        if (n <= 0)
            break;
        const auto got = static_cast<std::size_t>(n);
        // Decoding happens in place and may leave fewer bytes than were read, so total advances by
        // the decoded count and the next read continues right behind it.
        total += record.marking ? record.marks.decode(
                     buffer + total, got, record.control.errorCharReplace, record.control.errorChar)
                                : got;
        if (!record.marking || !record.marks.midMark())
            break;
    }
    return static_cast<int>(total);
}

// With marks, the kernel's count is not what a read delivers: what has arrived is read ahead
// and decoded, and its count is the count of waiting bytes.
bool countArrivedLocked(PortRecord &record, uint32_t &waiting)
{
    // Once the read-ahead buffer is full, the kernel's raw count is added instead, which on a
    // marked stream may include mark bytes.
    if (!record.marking || record.arrived.size() >= readAheadLimit) {
        int raw = 0;
        if (ioctl(record.device.load(), FIONREAD, &raw) != 0)
            return false;
        waiting = static_cast<uint32_t>(raw) + static_cast<uint32_t>(record.arrived.size());
        return true;
    }
    const std::size_t before = record.arrived.size();
    // Grown to the limit for the read, then cut back to what came: with 100 bytes held and 20
    // decoded, the size goes to 8192 and then to 120. A failed read restores the old size.
    record.arrived.resize(readAheadLimit);
    const int n = readDecodedLocked(record, record.arrived.data() + before, readAheadLimit - before);
    record.arrived.resize(before + static_cast<std::size_t>(std::max(n, 0)));
    waiting = static_cast<uint32_t>(record.arrived.size());
    // A failed read still counts as an answer while earlier bytes are held, so they can be fetched
    // first.
    return n >= 0 || before > 0;
}

// What was read ahead first, then what the device holds; up to max bytes.
int readArrivedLocked(PortRecord &record, uint8_t *buffer, std::size_t max)
{
    const std::size_t ahead = std::min(max, record.arrived.size());
    std::copy_n(record.arrived.begin(), ahead, buffer);
    record.arrived.erase(record.arrived.begin(), record.arrived.begin() + static_cast<std::ptrdiff_t>(ahead));
    // With 10 bytes ahead and room for 64, this asks the device for up to 54. With no room left it
    // returns 0 without a device call.
    const int n = readDecodedLocked(record, buffer + ahead, max - ahead);
    if (n < 0)
        return ahead > 0 ? static_cast<int>(ahead) : -1;
    return static_cast<int>(ahead) + n;
}

// Waits for events on the device until the deadline; the revents, 0 on time-out.
short pollDevice(int fd, short events, int ms)
{
    pollfd entry { fd, events, 0 };
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const int n = poll(&entry, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
        if (n > 0)
            return entry.revents;
        // A failed poll is passed on as POLLERR, so the caller treats it like a device error.
        if (n == 0 || errno != EINTR)
            return n == 0 ? 0 : POLLERR;
    }
}

} // namespace

bool readDriverStatus(PortRecord &record, DriverStatus &status)
{
    std::lock_guard guard(record.lock);
    status = {};
    // Done before counting, so the backlog reflects what the device has just taken.
    moveWriteOnLocked(record);
    const bool answered
        = countArrivedLocked(record, status.inQueue) && outputBacklogLocked(record, status.outQueue);
    if (!answered) {
        status = {};
        return false;
    }
    // Taken only after the device has answered, because taking the flags clears them and a failed
    // status would lose them.
    status.errors = takeErrorFlagsLocked(record);
    record.outQueue = status.outQueue;
    return true;
}

void clearErrorFlags(PortRecord &record)
{
    std::lock_guard guard(record.lock);
    // Without a known base, the reading below becomes the new base and yields no flags.
    record.errorBaseKnown = false;
    takeErrorFlagsLocked(record);
}

int readArrived(PortRecord &record, uint8_t *buffer, std::size_t max)
{
    std::lock_guard guard(record.lock);
    return readArrivedLocked(record, buffer, max);
}

int readArrivedForWorker(PortRecord &record, uint8_t *buffer, std::size_t max)
{
    std::lock_guard guard(record.lock);
    moveWriteOnLocked(record);
    auto backlog = static_cast<uint32_t>(record.write.remaining());
    // The kernel's queue is asked for only while a write is noted as transmitting. If that fails,
    // the step ends with 0 and leaves outQueue as it was.
    if (record.wait.transmitting && !outputBacklogLocked(record, backlog)) {
        record.lastErrors = 0;
        return 0;
    }
    record.outQueue = backlog;
    record.lastErrors = takeErrorFlagsLocked(record);
    uint32_t waiting = 0;
    // On a marked stream this count reads ahead into record.arrived, and the read below hands
    // those bytes out.
    if (record.marking && (!countArrivedLocked(record, waiting) || waiting == 0))
        return 0;
    return readArrivedLocked(record, buffer, max);
}

void dropArrived(PortRecord &record)
{
    std::lock_guard guard(record.lock);
    // The swap frees the storage, which clear would keep. The decoder is reset with it, or half a
    // mark from the old bytes would be joined to the new ones.
    std::vector<uint8_t>().swap(record.arrived);
    record.marks.reset();
}

void refreshMarking(PortRecord &record)
{
    std::lock_guard guard(record.lock);
    const bool marking = kernelMarksErrors(record.device.load());
    // Reset only on a change, so a half-read mark survives new settings that leave marking as it
    // was.
    if (marking != record.marking)
        record.marks.reset();
    record.marking = marking;
}

int applyAndStoreSettings(PortRecord &record, const LineSettings &settings)
{
    int error = 0;
    {
        std::lock_guard guard(record.lock);
        error = applyLineSettings(record.device.load(), settings);
        if (error == 0)
            record.control = settings;
    }
    // Called with the lock released, since it takes the same non-recursive mutex. It runs after a
    // refusal too, so marking follows what the device reports, not what was requested.
    refreshMarking(record);
    return error;
}

LineSettings storedSettings(PortRecord &record)
{
    std::lock_guard guard(record.lock);
    return record.control;
}

int32_t startWrite(PortRecord &record, const uint8_t *data, std::size_t length)
{
    std::lock_guard guard(record.lock);
    // Replaces whatever an earlier write still held, so a caller that needs those bytes sent must
    // wait for them first.
    record.write.data.assign(data, data + length);
    record.write.sent = 0;
    const int32_t state = moveWriteOnLocked(record);
    // What was handed over counts as waiting at once, so nobody reads the output as empty
    // before the status is read again.
    uint32_t backlog = 0;
    if (outputBacklogLocked(record, backlog))
        record.outQueue = backlog;
    return state;
}

int32_t moveWriteOn(PortRecord &record)
{
    std::lock_guard guard(record.lock);
    return moveWriteOnLocked(record);
}

int32_t waitWrite(PortRecord &record, int ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // The lock is held for this step but not during the poll below, so other threads can use
        // the port meanwhile. Since the step precedes the time check, 0 ms still makes one
        // attempt.
        const int32_t state = moveWriteOn(record);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (state != ioPending || left.count() <= 0)
            return state;
        const short revents = pollDevice(record.device.load(), POLLOUT, static_cast<int>(left.count()));
        // Unlike a refused write, this failure leaves the unsent bytes in record.write.
        if (revents & (POLLERR | POLLHUP | POLLNVAL))
            return ioFailed;
    }
}

std::size_t waitingWriteBytes(PortRecord &record)
{
    std::lock_guard guard(record.lock);
    return record.write.remaining();
}

void abortWrite(PortRecord &record)
{
    std::lock_guard guard(record.lock);
    // Frees the library's copy only; bytes already in the kernel's output queue are not recalled.
    std::vector<uint8_t>().swap(record.write.data);
    record.write.sent = 0;
}

} // namespace corvalib
