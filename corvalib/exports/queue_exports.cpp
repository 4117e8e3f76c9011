/*
 * Gives callers access to the shared receive queue and the transmit queues, converting words,
 * lengths and results between the C boundary and the queue functions. Calls that add entries run
 * inside guardedExport with 0, nothing queued, as the fallback. A transmit write may also wake the
 * worker of a COM port.
 */
#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/frame/hires_clock.h"
#include "corvalib/frame/port_link.h"
#include "corvalib/frame/rx_forwarding.h"
#include "corvalib/frame/rx_queue.h"
#include "corvalib/frame/tx_queues.h"

#include <cstddef>

namespace {

// Channels travel as 16-bit values in the low half of their word.
int16_t channelOf(int32_t word)
{
    // The upper half is ignored: 65535 becomes -1 and 65536 becomes 0.
    return static_cast<int16_t>(word);
}

} // namespace

extern "C" int32_t libRXQueueStatus(void)
{
    return corvalib::rxQueueStatus();
}

extern "C" int32_t libRXQueueBytes(void)
{
    return static_cast<int32_t>(corvalib::rxQueueWords());
}

extern "C" int32_t libRXQueueErase(void)
{
    corvalib::rxQueueErase();
    return 0;
}

extern "C" int32_t libRXQueueDropped(void)
{
    return corvalib::rxQueueTakeDropped();
}

extern "C" int32_t libRXQueueForward(int32_t channel, int32_t txChannel, int32_t port)
{
    return corvalib::setRxForwarding(channel, txChannel, port) ? 0 : -1;
}

extern "C" int32_t libRXQueueRead(int16_t *buffer)
{
    return corvalib::rxQueueRead(buffer);
}

extern "C" int32_t libRXQueueWriteBytes(const uint8_t *data, int32_t length, int32_t channel)
{
    // Has to come before the casts to size_t, which would turn a negative length into a huge one.
    if (length <= 0)
        return 0;
    // A full queue refuses at once, without the cost of a time stamp.
    if (corvalib::rxQueueStatus() == corvalib::QueueStatus::full) {
        // This path skips the push, so the loss is counted here for libRXQueueDropped.
        corvalib::rxQueueCountDropped(static_cast<std::size_t>(length));
        return 0;
    }
    return corvalib::guardedExport(0, [&] {
        const CorvalibSystemTime now = corvalib::hiresTimeStamp();
        return corvalib::rxQueuePushBytes(channelOf(channel), 0, now, data, static_cast<std::size_t>(length));
    });
}

extern "C" int32_t libRXQueueWriteWordsAndTime(const int16_t *words, int32_t count, int32_t channel)
{
    if (count <= 0)
        return 0;
    return corvalib::guardedExport(0, [&] {
        const auto *w = reinterpret_cast<const uint16_t *>(words);
        // The caller's words hold no day of the week, so it is set to 0 and w[2], the day, goes
        // fourth: 2024, 5, 17 becomes year 2024, month 5, dayOfWeek 0, day 17.
        const CorvalibSystemTime time { w[0], w[1], 0, w[2], w[3], w[4], w[5], w[6] };
        // count covers the data alone; the eight leading words come on top, so 10 data words need
        // an array of 18.
        return corvalib::rxQueuePushWords(
            channelOf(channel), w[7], time, w + 8, static_cast<std::size_t>(count));
    });
}

extern "C" int32_t libTXQueueStatus(int32_t channel)
{
    return corvalib::txQueueStatus(channelOf(channel));
}

extern "C" int32_t libTXQueueBytes(int32_t channel)
{
    return static_cast<int32_t>(corvalib::txQueueWords(channelOf(channel)));
}

extern "C" int32_t libTXQueueErase(int32_t channel)
{
    return corvalib::txQueueErase(channelOf(channel)) ? 0 : 1;
}

extern "C" int32_t libTXQueueWrite(int32_t port, const int16_t *words, int32_t count, int32_t channel)
{
    return corvalib::guardedExport(0, [&] {
        const int32_t queued = corvalib::txQueueWriteWords(channelOf(channel), words, count);
        // The words are queued before the wake-up so that the worker finds them. Port -1 skips it,
        // and a closed port reads as -3, not 0. A full queue (queued 0) still wakes an idle port's
        // worker, which can then drain it.
        if (count > 0 && queued >= 0 && port >= 0 && corvalib::portTransmitBytes(port) == 0)
            corvalib::signalPortWorker(port);
        return queued;
    });
}

extern "C" int32_t libPortTXBytes(int32_t port)
{
    return corvalib::portTransmitBytes(port);
}
