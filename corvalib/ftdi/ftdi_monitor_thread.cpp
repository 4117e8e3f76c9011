#include "corvalib/ftdi/ftdi_monitor_thread.h"

#include "corvalib/frame/hires_clock.h"
#include "corvalib/frame/rx_queue.h"
#include "corvalib/ftdi/d2xx_binding.h"
#include "corvalib/ftdi/ftdi_monitor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace corvalib {
namespace {

using Status = d2xx::Status;

constexpr uint32_t readChunk = entryWordLimit;
constexpr uint32_t eventWaitMs = 100;
constexpr uint32_t reconnectPauseMs = 1000;
constexpr uint32_t notifiedEvents = d2xx::eventRxChar | d2xx::eventModemStatus | d2xx::eventLineStatus;
// The device's overrun, parity, framing and break bits of the line status have their RxFlags values.
constexpr uint16_t lineErrorBits = 0x001E;
constexpr int idleRoundsPerClockReading = 100;

class TapWorker
{
public:
    explicit TapWorker(FtdiMonitorRecord &record)
        : record(record)
    {
    }

    void run()
    {
        record.wakeEvent.reset();
        status = armDevice();
        while (!record.thread.stopRequested()) {
            if (status == d2xx::statusOk)
                healthyPass();
            else
                runWorkerCycle(record.channel, [this] { lostPass(); });
        }
        ftdiMonCloseDevice(record);
        record.workerAlive.store(false, std::memory_order_release);
    }

private:
    // A failure here leaves status non-zero, so the loop reports the channel as lost and reopens it.
    Status armDevice()
    {
        Status result = ftdiPurge(record.handle, d2xx::purgeRx | d2xx::purgeTx);
        if (result == d2xx::statusOk)
            result = ftdiSetEventNotification(
                record.handle, notifiedEvents, record.wakeEvent.notificationParam());
        return result;
    }

    // Something unexpected in a pass reports the channel lost and leads to a reopen.
    void healthyPass()
    {
        if (runWorkerCycle(record.channel, [this] { receivePass(); }))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        status = d2xx::statusOtherError;
    }

    void receivePass()
    {
        const bool woken = record.wakeEvent.wait(eventWaitMs);
        if (record.thread.stopRequested())
            return;
        uint32_t waiting = 0, toSend = 0, events = 0, modem = 0;
        ftdiGetStatus(record.handle, &waiting, &toSend, &events);
        status = ftdiGetModemStatus(record.handle, &modem);
        if (waiting > 0 || events != 0 || !woken)
            readBatch(waiting, static_cast<uint16_t>((modem >> 8) & lineErrorBits));
        else
            idle();
    }

    // One time stamp for the whole batch; only its first record carries the error bits.
    void readBatch(uint32_t waiting, uint16_t lineStatus)
    {
        const CorvalibSystemTime time = hiresTimeStamp();
        uint16_t statusWord = lineStatus;
        uint32_t held = 0;
        while (waiting > 0) {
            const uint32_t requested = std::min(waiting, readChunk);
            uint32_t bytesRead = 0;
            const Status read = ftdiRead(record.handle, buffer.data(), requested, &bytesRead);
            if (read != d2xx::statusOk) {
                status = read;
                break;
            }
            held = std::min(bytesRead, requested);
            waiting -= requested;
            // A short read means the device holds less than it reported; the rest comes next pass.
            if (held < requested)
                break;
            if (waiting > 0) {
                queueReceiveEntry(
                    record.channel, statusWord, time, buffer.data(), static_cast<int32_t>(held));
                held = 0;
                statusWord &= RxFlags::lineStateMask;
            }
        }
        if (held > 0 || lineStatus != lastLineStatus)
            queueReceiveEntry(record.channel, statusWord, time, buffer.data(), static_cast<int32_t>(held));
        lastLineStatus = lineStatus;
    }

    // Woken with nothing to read: the clock still needs a reading now and then to stay disciplined.
    void idle()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (idleRounds == idleRoundsPerClockReading) {
            idleRounds = 0;
            hiresTimeStamp();
        } else {
            ++idleRounds;
        }
    }

    void lostPass()
    {
        if (!record.lost) {
            record.lost = true;
            rxQueuePushChannelLost(record.channel);
            ftdiMonCloseDevice(record);
            return;
        }
        record.wakeEvent.wait(reconnectPauseMs);
        if (record.thread.stopRequested())
            return;
        if (ftdiMonOpenDevice(record) == d2xx::statusOk) {
            record.lost = false;
            status = armDevice();
        } else {
            rxQueuePushChannelLost(record.channel);
        }
    }

    FtdiMonitorRecord &record;
    Status status = d2xx::statusOk;
    uint16_t lastLineStatus = 0;
    int idleRounds = 0;
    std::array<uint8_t, readChunk> buffer {};
};

} // namespace

void ftdiMonitorThread(FtdiMonitorRecord &record)
{
    TapWorker(record).run();
}

} // namespace corvalib
