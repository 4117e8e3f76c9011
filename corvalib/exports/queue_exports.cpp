#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/frame/hires_clock.h"
#include "corvalib/frame/port_link.h"
#include "corvalib/frame/rx_queue.h"
#include "corvalib/frame/tx_queues.h"

#include <cstddef>

namespace {

// Channels travel as 16-bit values in the low half of their word.
int16_t channelOf(int32_t word)
{
    return static_cast<int16_t>(word);
}

} // namespace

// Any thread. QueueStatus of the receive queue: 0 empty, 1 not empty, 2 full.
extern "C" int32_t libRXQueueStatus(void)
{
    return corvalib::rxQueueStatus();
}

// Any thread. The number of data words in the receive queue.
extern "C" int32_t libRXQueueBytes(void)
{
    return static_cast<int32_t>(corvalib::rxQueueWords());
}

// Any thread. Removes every receive entry; 0.
extern "C" int32_t libRXQueueErase(void)
{
    corvalib::rxQueueErase();
    return 0;
}

// The program's thread. Writes the oldest receive record into buffer (which holds 8202 words) and
// returns its number of data words; -1 (after nine zeros and -1) when the queue is empty.
extern "C" int32_t libRXQueueRead(int16_t *buffer)
{
    return corvalib::rxQueueRead(buffer);
}

// Any thread. Queues up to 8192 bytes, stamped now, under the channel; the number queued, 0 when
// length is 0 or less or the queue is full.
extern "C" int32_t libRXQueueWriteBytes(const uint8_t *data, int32_t length, int32_t channel)
{
    // A full queue refuses at once, without the cost of a time stamp.
    if (length <= 0 || corvalib::rxQueueStatus() == corvalib::QueueStatus::full)
        return 0;
    return corvalib::guardedExport(0, [&] {
        const CorvalibSystemTime now = corvalib::hiresTimeStamp();
        return corvalib::rxQueuePushBytes(channelOf(channel), 0, now, data, static_cast<std::size_t>(length));
    });
}

// Any thread. words hold year, month, day, hour, minute, second, millisecond, status and then count
// data words; up to 8192 of them are queued with that time and status. The number queued, 0 when
// count is 0 or less or the queue is full.
extern "C" int32_t libRXQueueWriteWordsAndTime(const int16_t *words, int32_t count, int32_t channel)
{
    if (count <= 0)
        return 0;
    return corvalib::guardedExport(0, [&] {
        const auto *w = reinterpret_cast<const uint16_t *>(words);
        const CorvalibSystemTime time { w[0], w[1], 0, w[2], w[3], w[4], w[5], w[6] };
        return corvalib::rxQueuePushWords(
            channelOf(channel), w[7], time, w + 8, static_cast<std::size_t>(count));
    });
}

// Any thread. QueueStatus of a transmit queue; 0 for a channel outside 0 to 10.
extern "C" int32_t libTXQueueStatus(int32_t channel)
{
    return corvalib::txQueueStatus(channelOf(channel));
}

// Any thread. The number of words in a transmit queue; 0 for a channel outside 0 to 10.
extern "C" int32_t libTXQueueBytes(int32_t channel)
{
    return static_cast<int32_t>(corvalib::txQueueWords(channelOf(channel)));
}

// Any thread. Removes every entry of a transmit queue: 0, or 1 for a channel outside 0 to 10.
extern "C" int32_t libTXQueueErase(int32_t channel)
{
    return corvalib::txQueueErase(channelOf(channel)) ? 0 : 1;
}

// The program's thread. Queues up to 8192 words for the channel's worker and, when the COM port's
// transmitter is idle, wakes its worker so it sends at once (port -1 for pipe and HID channels,
// whose workers poll). The number of words queued; 0 when count is 0 or less or the queue is full;
// -1 for a channel outside 0 to 10.
extern "C" int32_t libTXQueueWrite(int32_t port, const int16_t *words, int32_t count, int32_t channel)
{
    return corvalib::guardedExport(0, [&] {
        const int32_t queued = corvalib::txQueueWriteWords(channelOf(channel), words, count);
        if (count > 0 && queued >= 0 && port >= 0 && corvalib::portTransmitBytes(port) == 0)
            corvalib::signalPortWorker(port);
        return queued;
    });
}

// Any thread. Bytes waiting in the port's output buffer: the worker's last reading while the port
// has a worker, else the driver's; -3 for a closed port, -1 for a port outside 0 to 255.
extern "C" int32_t libPortTXBytes(int32_t port)
{
    return corvalib::portTransmitBytes(port);
}
