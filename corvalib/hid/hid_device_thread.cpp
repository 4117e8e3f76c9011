#include "corvalib/hid/hid_device_thread.h"

#include "corvalib/frame/hires_clock.h"
#include "corvalib/frame/rx_forwarding.h"
#include "corvalib/frame/rx_queue.h"
#include "corvalib/frame/tx_queues.h"
#include "corvalib/hid/hid_device.h"
#include "corvalib/hid/hid_report_framing.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace corvalib {
namespace {

constexpr std::size_t bufferBytes = entryWordLimit;
constexpr int readWaitMs = 2;
constexpr std::chrono::milliseconds idlePause { 1 };
constexpr std::chrono::milliseconds reopenPause { 200 };
// One channel-lost entry per this many failed reopen attempts (about one a second).
constexpr int reopensPerReport = 5;

class HidWorker
{
public:
    explicit HidWorker(HidDeviceRecord &record)
        : record(record)
    {
    }

    void run()
    {
        hidApi().setNonblocking(record.device, 1);
        record.reportSize = std::min(record.reportSize, outputPayloadLimit);
        while (!stopped()) {
            if (error)
                runWorkerCycle(record.channel, [this] { reopen(); });
            else
                workCycle();
        }
        txQueueErase(record.channel);
        hidDeviceClose(record);
        record.path.clear();
        record.workerAlive.store(false, std::memory_order_release);
    }

private:
    bool stopped() const { return record.thread.stopRequested(); }

    void reopen()
    {
        hidDeviceClose(record);
        record.thread.pause(reopenPause);
        if (stopped())
            return;
        hidDeviceOpen(record);
        if (record.device != nullptr) {
            hidApi().setNonblocking(record.device, 1);
            error = false;
            return;
        }
        failedReopens = (failedReopens + 1) % reopensPerReport;
        if (failedReopens == 0)
            rxQueuePushChannelLost(record.channel);
    }

    void workCycle()
    {
        bool idle = true;
        const bool completed = runWorkerCycle(record.channel, [&] {
            if (txQueueTakeFront(record.channel, buffer.data(), buffer.size(), pending)) {
                idle = false;
                transmit();
            }
            if (receive())
                idle = false;
        });
        if (!completed) {
            // runWorkerCycle has reported the channel as lost; reopen the device.
            error = true;
            return;
        }
        if (idle)
            std::this_thread::sleep_for(idlePause);
        if (error && !stopped())
            rxQueuePushChannelLost(record.channel);
    }

    void transmit()
    {
        const bool written = writeOutputReports(buffer.data(), pending, record.reportId, record.reportSize,
            [this](const uint8_t *report, std::size_t length) {
                return hidApi().write(record.device, report, length) > 0;
            });
        if (!written)
            error = true;
    }

    // True when a report arrived.
    bool receive()
    {
        // While the other channel has no room for the last report, the reports stay in the device.
        if (!forwarding.ready())
            return false;
        const int n = hidApi().readTimeout(record.device, buffer.data(), buffer.size(), readWaitMs);
        if (n < 0)
            error = true;
        if (n <= 0)
            return false;
        const CorvalibSystemTime now = hiresTimeStamp();
        auto length = static_cast<std::size_t>(n);
        InputReportData data { 0, length };
        if (record.mode == hidReportMode)
            data = reportModeData(buffer.data(), length, startsWithIdentifier(length));
        forwarding.forward(buffer.data() + data.start, data.count);
        rxQueuePushBytes(record.channel, 0, now, buffer.data() + data.start, data.count);
        return true;
    }

    // hidraw puts the identifier in front of a report only for a device that numbers its reports.
    // Without the device's descriptor, a report of the full input length (payload and identifier
    // byte, as the channel's report size says) is taken to start with one.
    bool startsWithIdentifier(std::size_t length) const
    {
        if (record.layout)
            return record.layout->numbered;
        return record.reportSize > 0 && length == static_cast<std::size_t>(record.reportSize) + 1;
    }

    HidDeviceRecord &record;
    bool error = false;
    int failedReopens = 0;
    std::array<uint8_t, bufferBytes> buffer {};
    std::size_t pending = 0;
    ReceiveForwarding forwarding { record.channel };
};

} // namespace

void hidDeviceThread(HidDeviceRecord &record)
{
    HidWorker(record).run();
}

} // namespace corvalib
