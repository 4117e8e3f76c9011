/*
 * Polls a port's device together with an eventfd that other threads write to, and turns what it
 * finds into comm events. A pass runs through pollOnce, which checks for a lost device, drains the
 * wake-up event, compares the counters and modem lines with the values last seen, and stores the
 * outcome in record.wait. sioWaitCommEvent repeats such passes in slices until one ends the wait
 * or the time is up. Attaching comes first, because it sets the baselines for those comparisons.
 */
#include "corvalib/serial/com_worker_events.h"

#include "corvalib/serial/serial_device_io.h"
#include "corvalib/serial/serial_line_counters.h"
#include "corvalib/serial/serial_modem_lines.h"
#include "corvalib/serial/serial_termios.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace corvalib {
namespace {

using Clock = std::chrono::steady_clock;

// Modem lines and a draining output have no poll event of their own; they are looked at in
// slices of these lengths while they matter.
constexpr int modemLineSliceMs = 10;
constexpr int drainSliceMs = 1;

// poll reports these three whether or not they were asked for, so they do not appear in the
// requested events.
constexpr short deviceGone = POLLHUP | POLLERR | POLLNVAL;

bool watchesModemLines(const PortRecord &record)
{
    return (record.eventMask.load() & (eventCts | eventDsr | eventDcd | eventRing)) != 0;
}

void drainWakeEvent(int wakeFd)
{
    // One read of an eventfd resets its counter to 0, so several signals merge into one wake-up.
    // The descriptor is non-blocking, so the next read fails and ends the loop.
    uint64_t count = 0;
    while (::read(wakeFd, &count, sizeof count) > 0) { }
}

// The first successful reading has no baseline and yields 0. After a failed reading the driver is
// not asked again until an attach resets the wait record.
uint32_t counterEvents(PortRecord &record, int fd)
{
    CommEventWait &wait = record.wait;
    LineCounters now;
    if (wait.countersMissing || !readLineCounters(fd, now)) {
        wait.countersMissing = true;
        return 0;
    }
    const uint32_t events = wait.countersKnown ? lineEventsBetween(wait.counters, now) : 0;
    wait.counters = now;
    wait.countersKnown = true;
    return events;
}

uint32_t modemLineEvents(PortRecord &record, int fd)
{
    uint32_t status = 0;
    if (!watchesModemLines(record) || readModemStatus(fd, status) != 0)
        return 0;
    const uint32_t events = modemEventsBetween(record.wait.modemStatus, status);
    record.wait.modemStatus = status;
    return events;
}

// The output ran empty: nothing of the write is left and the kernel's queue is empty.
uint32_t transmitEvents(PortRecord &record, int fd)
{
    // The library's own rest must go first: an empty kernel queue means nothing while bytes still
    // wait here. Clearing the flag afterwards makes the event come once for a noted write.
    CommEventWait &wait = record.wait;
    if (!wait.transmitting || moveWriteOn(record) != ioDone)
        return 0;
    int queued = 0;
    if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued > 0)
        return 0;
    wait.transmitting = false;
    record.outQueue = 0;
    return eventTxEmpty;
}

uint32_t collectEvents(PortRecord &record, int fd, short revents)
{
    uint32_t events = (revents & POLLIN) ? eventRxChar : 0;
    events |= counterEvents(record, fd);
    events |= modemLineEvents(record, fd);
    events |= transmitEvents(record, fd);
    // The mask is applied last, so the counter baseline and the transmitting flag move on even for
    // a masked event. Such an event is dropped, not kept for a later wait.
    return events & record.eventMask.load();
}

// The smallest limit wins, and a negative leftMs means no limit. With -1, watched modem lines give
// 10 and a draining output then gives 1; with 0 left the slice stays 0.
int sliceFor(PortRecord &record, int leftMs)
{
    int slice = leftMs;
    const auto shorten = [&](int limit) { slice = slice < 0 ? limit : std::min(slice, limit); };
    if (watchesModemLines(record))
        shorten(modemLineSliceMs);
    // While the library still holds bytes, POLLOUT ends the poll, so the short slice is needed
    // only once the kernel has them all.
    if (record.wait.transmitting && waitingWriteBytes(record) == 0)
        shorten(drainSliceMs);
    return slice;
}

int32_t finishWait(PortRecord &record, int32_t state, uint32_t events)
{
    record.wait.state = state;
    record.wait.events = state == ioDone ? events : 0;
    return state;
}

// One poll of the device and the wake-up event, for up to ms; the wait state it leads to.
int32_t pollOnce(PortRecord &record, int ms, bool &ended)
{
    const int fd = record.device.load();
    const int wakeFd = wakeEventOf(record);
    // POLLOUT is asked for only while a write waits; otherwise a device with room would end each
    // poll at once.
    const short deviceEvents = static_cast<short>(POLLIN | (waitingWriteBytes(record) > 0 ? POLLOUT : 0));
    pollfd entries[2] = { { fd, deviceEvents, 0 }, { wakeFd, POLLIN, 0 } };
    const int n = poll(entries, wakeFd >= 0 ? 2 : 1, ms);
    ended = false;
    // An interrupted poll leaves ended false, so the caller works out the time left and polls
    // again.
    if (n < 0 && errno == EINTR)
        return ioPending;
    ended = true;
    if (n < 0)
        return finishWait(record, ioIdle, 0);
    // Tested before the input bit, so a hang-up ends the wait as failed even when bytes are still
    // readable.
    if (entries[0].revents & deviceGone)
        return finishWait(record, ioFailed, 0);
    const bool woken = wakeFd >= 0 && (entries[1].revents & POLLIN);
    // Drained here so that this signal does not also end the next wait. One that arrives later
    // stays in the eventfd and does.
    if (woken)
        drainWakeEvent(wakeFd);
    const uint32_t events = collectEvents(record, fd, entries[0].revents);
    if (events != 0 || woken)
        return finishWait(record, ioDone, events);
    ended = false;
    return ioPending;
}

} // namespace

int32_t sioAttachWorkerEvents(int32_t port)
{
    PortRecord &record = portRecord(port);
    CommEventWait &wait = record.wait;
    wait = CommEventWait {};
    const int fd = record.device.load();
    if (fd < 0 || probeDevice(fd) != 0 || wakeEventOf(record) < 0) {
        wait.state = ioFailed;
        return ioFailed;
    }
    // With no baseline yet this returns 0 and just stores the counters.
    counterEvents(record, fd);
    readModemStatus(fd, wait.modemStatus);
    return ioDone;
}

void sioCloseWorkerEvents(int32_t port)
{
    portRecord(port).wait.state = ioIdle;
}

int32_t sioStartWaitCommEvent(int32_t port)
{
    PortRecord &record = portRecord(port);
    bool ended = false;
    const int32_t state = pollOnce(record, 0, ended);
    // Turns ioFailed (-13) into ioIdle (0), the same result as a failed poll.
    if (state == ioFailed)
        return finishWait(record, ioIdle, 0);
    return ended ? state : finishWait(record, ioPending, 0);
}

int32_t sioWaitCommEvent(int32_t port, int ms)
{
    PortRecord &record = portRecord(port);
    // Fixed once, so that slices and interruptions do not lengthen the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    for (;;) {
        int left = -1;
        if (ms >= 0) {
            // Rounded up: a truncated rest of 0.9 ms would end a 1 ms wait at once.
            left = static_cast<int>(
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count());
            left = std::max(left, 0);
        }
        bool ended = false;
        const int32_t state = pollOnce(record, sliceFor(record, left), ended);
        if (ended)
            return state;
        // Tested after the poll, so a wait of 0 ms still looks at the device once. A slice that
        // merely ran out has time left and goes round again.
        if (left == 0)
            return finishWait(record, ioPending, 0);
    }
}

int32_t sioAssumeBytesWaiting(int32_t port)
{
    PortRecord &record = portRecord(port);
    return finishWait(record, ioDone, eventRxChar & record.eventMask.load());
}

uint32_t sioCommEventResult(int32_t port)
{
    const CommEventWait &wait = portRecord(port).wait;
    return wait.state == ioDone ? wait.events : 0;
}

bool sioSetEventMask(int32_t port)
{
    const int fd = portRecord(port).device.load();
    return fd >= 0 && probeDevice(fd) == 0;
}

void sioSignalPort(int32_t port)
{
    if (!isValidPort(port))
        return;
    // Made here if need be, so that a signal before the worker's first wait is not lost.
    const int wakeFd = wakeEventOf(portRecord(port));
    const uint64_t one = 1;
    // Only an interruption is retried. A full counter also refuses the write, but then a wake-up
    // is already pending.
    if (wakeFd >= 0)
        while (::write(wakeFd, &one, sizeof one) < 0 && errno == EINTR) { }
}

void sioNoteTransmitting(int32_t port)
{
    portRecord(port).wait.transmitting = true;
}

// The stop flag must be set before the port is signalled, or the woken thread reads false and
// sleeps on. Other wake-ups are used up here: a 20 ms pause woken after 5 ms polls again for about
// 15.
void sioPauseUnlessStopped(int32_t port, int ms, const std::atomic<bool> &stopRequested)
{
    PortRecord &record = portRecord(port);
    const int wakeFd = wakeEventOf(record);
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!stopRequested.load()) {
        // Rounded up, so that a pause of 1 ms really waits instead of returning at once.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return;
        pollfd entry { wakeFd, POLLIN, 0 };
        if (poll(&entry, wakeFd >= 0 ? 1 : 0, static_cast<int>(left)) > 0)
            drainWakeEvent(wakeFd);
    }
}

} // namespace corvalib
