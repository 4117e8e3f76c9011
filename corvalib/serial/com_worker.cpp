#include "corvalib/serial/com_worker.h"

#include "corvalib/frame/hires_clock.h"
#include "corvalib/frame/library_state.h"
#include "corvalib/frame/port_link.h"
#include "corvalib/frame/resident.h"
#include "corvalib/frame/rx_forwarding.h"
#include "corvalib/frame/rx_queue.h"
#include "corvalib/frame/tx_queues.h"
#include "corvalib/frame/worker_thread.h"
#include "corvalib/serial/com_worker_events.h"
#include "corvalib/serial/com_worker_status.h"
#include "corvalib/serial/port_record.h"
#include "corvalib/serial/serial_errors.h"
#include "corvalib/serial/serial_modem_lines.h"
#include "corvalib/serial/serial_port_layer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <sched.h>
#include <thread>

namespace corvalib {
namespace {

constexpr int lossRetryMs = 2000;
constexpr int cycleFailurePauseMs = 300;
constexpr uint32_t receiveEvents = 0x1F9;
constexpr uint32_t modemChangeEvents = 0x138;
constexpr std::size_t transferBytes = 8192;

struct ComWorkerSlot
{
    WorkerThread thread;
    // The running worker's own stop flag: a worker that was abandoned keeps its flag set even
    // when a new worker starts on the port.
    std::shared_ptr<std::atomic<bool>> stop;
};

std::array<ComWorkerSlot, portCount> &workerSlots()
{
    static Resident<std::array<ComWorkerSlot, portCount>> slots;
    return *slots;
}

class ComWorker
{
public:
    ComWorker(int32_t port, std::shared_ptr<std::atomic<bool>> stop)
        : port(port)
        , record(portRecord(port))
        , stop(std::move(stop))
        , channel(static_cast<int16_t>(record.channel.load()))
        , idleMs(record.idleMs.load())
        , forwarding(channel)
    {
    }

    void run()
    {
        begin();
        do {
            if (record.lost.load())
                reopenCycle();
            else
                workCycle();
        } while (!stopped());
        sioCloseWorkerEvents(port);
        txQueueErase(channel);
    }

private:
    bool stopped() const { return stop->load(); }

    // Read afresh each time: stopping sets the record's mode to "no loss handling" first, so a
    // worker that is being stopped reports no loss.
    int32_t mode() const { return record.mode.load(); }

    void begin()
    {
        record.lost = false;
        hiresTimeStamp();
        if (mode() & comModeWatchLines) {
            record.eventMask = eventMaskWatching;
            readModemStatus(record.device.load(), currentLines);
            previousLines = currentLines;
            record.modemStatus = currentLines;
        } else {
            record.eventMask = eventMaskPlain;
        }
        attach();
    }

    void attach()
    {
        record.lost = sioAttachWorkerEvents(port) == ioFailed;
        if (!record.lost.load())
            waitState = sioStartWaitCommEvent(port);
    }

    void reopenCycle()
    {
        if (stopped())
            return;
        sioCloseWorkerEvents(port);
        sioReopenPort(port);
        if (!record.lost.load()) {
            attach();
            // The program shows the port as lost until this entry tells it is back.
            if (!record.lost.load())
                rxQueuePush({ channel, RxFlags::channelBack, hiresTimeStamp(), {} });
            return;
        }
        failedReopens = (failedReopens + 1) % 2;
        if (failedReopens == 0)
            rxQueuePushChannelLost(channel);
        sioPauseUnlessStopped(port, lossRetryMs, *stop);
    }

    void workCycle()
    {
        if (waitState == ioPending) {
            sched_yield();
            waitState = sioWaitCommEvent(port, idleMs);
        }
        if (stopped())
            return;
        if (!runWorkerCycle(channel, [this] { cycleSteps(); }))
            sioPauseUnlessStopped(port, cycleFailurePauseMs, *stop);
    }

    void cycleSteps()
    {
        takeEvents();
        // While the other channel has no room for the last block, the bytes stay in the driver.
        const bool held = !forwarding.ready();
        if ((events & receiveEvents) && !held)
            receive();
        if (!record.lost.load() && txQueueWords(channel) > 0)
            transmit();
        if (events == 0 || held)
            idle();
    }

    void takeEvents()
    {
        if (waitState == ioDone) {
            events = sioCommEventResult(port);
            // While bytes keep coming, the next read finds more without a poll before it.
            waitState = readMore ? sioAssumeBytesWaiting(port) : sioStartWaitCommEvent(port);
            return;
        }
        const bool lossHandling = (mode() & comModeNoLossHandling) == 0;
        if (waitState == ioFailed && lossHandling) {
            rxQueuePushChannelLost(channel);
            record.lost = true;
            sioPauseUnlessStopped(port, lossRetryMs, *stop);
            // Nothing of the dead device is reported again in this cycle.
            events = 0;
            return;
        }
        // A wait that failed fails again at once (a gone device without loss handling does so
        // for ever); the pause keeps the worker from spinning.
        // At least 1 ms, so that a wait time of 0 does not turn the pause into a spin.
        if (waitState == ioFailed || waitState == ioIdle)
            sioPauseUnlessStopped(port, std::max<int32_t>(idleMs, 1), *stop);
        events = eventRxChar;
        if (!sioSetEventMask(port) && lossHandling)
            waitState = ioFailed;
        else
            waitState = sioStartWaitCommEvent(port);
    }

    void receive()
    {
        const CorvalibSystemTime stamp = hiresTimeStamp();
        const int32_t n = sioReadAvailable(port, receiveBuffer.data(), static_cast<int32_t>(transferBytes));
        const int32_t currentMode = mode();
        const bool watchingLines = (currentMode & comModeWatchLines) != 0;
        // Modem lines and the output running empty are seen only by the poll, so it is skipped
        // only while neither is watched.
        readMore = n > 0 && !watchingLines && !record.wait.transmitting;
        previousLines = currentLines;
        if (watchingLines && (events & modemChangeEvents))
            readModemStatus(record.device.load(), currentLines);
        const uint16_t status
            = receiveStatus(record.lastErrors.load(), currentMode, previousLines, currentLines);
        const bool linesChanged = previousLines != currentLines;
        // The line states alone are no reason for an entry; data, errors or a change are.
        if (n <= 0 && (status & ~RxFlags::lineStateMask) == 0 && !linesChanged)
            return;
        if (linesChanged)
            record.modemStatus = currentLines;
        if (n > 0)
            forwarding.forward(receiveBuffer.data(), static_cast<std::size_t>(n));
        queueReceiveEntry(channel, status, stamp, receiveBuffer.data(), n);
    }

    void transmit()
    {
        int32_t result = 0;
        {
            TxQueueAccess access;
            if (sioTxQue(port) != 0 || !access.hasEntry(channel))
                return;
            const std::size_t k = access.copyFront(channel, sendBuffer.data(), sendBuffer.size());
            result = sioPuts(port, sendBuffer.data(), static_cast<int32_t>(k));
            if (result == sioBusyOrNoData)
                return;
            access.removeFront(channel);
        }
        if (result == 1)
            sioNoteTransmitting(port);
        else
            rxQueuePushChannelLost(channel);
    }

    void idle()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (idleCount == static_cast<uint32_t>(idleMs)) {
            idleCount = 0;
            hiresTimeStamp();
        } else {
            ++idleCount;
        }
    }

    const int32_t port;
    PortRecord &record;
    const std::shared_ptr<std::atomic<bool>> stop;
    const int16_t channel;
    const int32_t idleMs;
    int32_t waitState = ioIdle;
    uint32_t events = 0;
    uint32_t previousLines = 0;
    uint32_t currentLines = 0;
    uint32_t idleCount = 0;
    int failedReopens = 0;
    bool readMore = false; // the last read brought bytes
    ReceiveForwarding forwarding;

    std::array<uint8_t, transferBytes> receiveBuffer {};
    std::array<uint8_t, transferBytes> sendBuffer {};
};

// Stops the port's worker; false when it had to be abandoned and may still run.
bool stopWorker(int32_t port)
{
    PortRecord &record = portRecord(port);
    ComWorkerSlot &slot = workerSlots()[port];
    record.mode = comModeNoLossHandling;
    if (slot.stop)
        slot.stop->store(true);
    const auto result = slot.thread.stop([port] { sioSignalPort(port); });
    record.hasWorker = false;
    slot.stop.reset();
    if (result != WorkerThread::StopResult::abandoned)
        return true;
    rxQueuePushChannelLost(static_cast<int16_t>(record.channel.load()));
    return false;
}

} // namespace

int32_t stopComWorker(int32_t port)
{
    if (!isValidPort(port))
        return sioBadPort;
    stopWorker(port);
    return 1;
}

int32_t initQueueing(int32_t port, int32_t channel, int32_t mode, int32_t priority, int32_t idleMs)
{
    if (!isValidPort(port))
        return sioBadPort;
    const auto queue = static_cast<int16_t>(channel);
    if (queue == -1)
        return stopComWorker(port);
    sched_yield();
    PortRecord &record = portRecord(port);
    ComWorkerSlot &slot = workerSlots()[port];
    if (slot.thread.hasWorker() || !isTxQueueChannel(queue))
        return 1;
    txQueueErase(queue);
    if (record.device.load() < 0)
        return sioPortNotOpen;
    record.channel = queue;
    record.mode = mode & (comModeWatchLines | comModeNoLossHandling);
    record.idleMs = static_cast<int16_t>(idleMs);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // The worker's buffers are large; it lives on the heap, owned by its thread.
    auto worker = std::make_shared<ComWorker>(port, stop);
    if (!slot.thread.start([worker] { worker->run(); }, priority))
        return sioNoThread;
    slot.stop = std::move(stop);
    record.hasWorker = true;
    return 0;
}

int32_t comPortTransmitBytes(int32_t port)
{
    PortRecord &record = portRecord(port);
    if (record.hasWorker.load())
        return static_cast<int32_t>(record.outQueue.load());
    return sioTxQue(port);
}

void closeAllPorts()
{
    for (int32_t port = 0; port < portCount; ++port) {
        const bool stopped = stopWorker(port);
        sioClosePort(port);
        if (stopped)
            releaseWakeEvent(portRecord(port));
    }
}

void registerSerialPorts()
{
    installSerialPortHooks({ &comPortTransmitBytes, &sioSignalPort });
    registerDetachAction(DetachStep::stopPorts, &closeAllPorts);
}

} // namespace corvalib
