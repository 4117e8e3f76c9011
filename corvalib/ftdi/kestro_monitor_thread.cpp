/*
 * Runs one accessory's worker from the start of the acquisition to the closing of the device. Each
 * turn of the loop looks at status: zero leads to the scan step, if wanted, and a receive pass,
 * anything else to an attempt to reopen. Exchanges and reads leave their result in status, so a
 * failure in one pass makes the next turn treat the accessory as lost. Received bytes are parsed
 * into messages, and data bytes of one side gather in the record's pendingRecord until something
 * ends it. Clock values must be stored before a record is stamped.
 */
#include "corvalib/ftdi/kestro_monitor_thread.h"

#include "corvalib/frame/hires_clock.h"
#include "corvalib/ftdi/d2xx_binding.h"
#include "corvalib/ftdi/kestro_exchange.h"
#include "corvalib/ftdi/kestro_monitor.h"
#include "corvalib/ftdi/kestro_notes.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace corvalib {
namespace {

using Status = d2xx::Status;
using std::chrono::milliseconds;

constexpr uint32_t receiveWaitMs = 10;
constexpr uint32_t reconnectPauseMs = 1000;
constexpr auto acquisitionPeriod = milliseconds(2000);
constexpr auto scanPeriod = milliseconds(3000);
constexpr int idleRoundsPerStatusRequest = 10;
// Line-state bits of both sides in the RxFlags positions: CTS, DSR, DCD, RI of the DCE side,
// RTS, DTR of the DTE side.
constexpr uint16_t lineStateBits = 0x7E00;
// The two masks share no bit and together make up lineStateBits: 0x1E00 | 0x6000 = 0x7E00.
constexpr uint16_t dceLineBits = 0x1E00;
constexpr uint16_t dteLineBits = 0x6000;
// A record with any of these ends at once, so that its errors stay with its last byte.
constexpr uint16_t endingBits = 0x013F;
constexpr uint8_t detectionStart = 3;
constexpr uint8_t detectionStop = 0;

// Joins two bytes, low byte first: 0x34, 0x12 gives 0x1234.
uint16_t lowHigh(const uint8_t *bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// One object serves one run of the worker, so scan state, line state and the version flag outlast
// a reconnect but begin anew with the next start. It refers to the record, which must outlive it.
class AccessoryWorker
{
public:
    explicit AccessoryWorker(KestroRecord &record)
        : record(record)
    {
    }

    // The wake event is reset before notifications are armed, so a signal left from an earlier run
    // does not wake the first pass. Status is tested again after the scan step because that step
    // may have failed.
    void run()
    {
        record.wakeEvent.reset();
        status = startAcquisition();
        while (!record.thread.stopRequested()) {
            if (status != d2xx::statusOk) {
                guarded([this] { lostPass(); });
                continue;
            }
            if (record.autoBaud)
                guarded([this] { scanPass(); });
            if (status == d2xx::statusOk)
                guarded([this] { receivePass(); });
        }
        // The device is closed before workerAlive is cleared. The release store pairs with the
        // acquire loads in the start and stop calls: whoever reads false also sees the record as
        // closed.
        initHiresTime(0);
        kestroCloseDevice(record, false);
        record.workerAlive.store(false, std::memory_order_release);
    }

private:
    // Something unexpected in a pass reports both sides lost; the status stays, so the next pass
    // goes on as before.
    template <typename Pass> void guarded(Pass pass)
    {
        try {
            pass();
        } catch (...) {
            try {
                kestroPushChannelLost(record);
            } catch (...) {
                // Out of memory while reporting: the next pass tries again.
            }
            // Keeps a pass that throws each time from spinning.
            std::this_thread::sleep_for(milliseconds(100));
        }
    }

    Status send(int commandId, int expectedMessageId)
    {
        return kestroSendCommand(record.link, record.handle, commandId, expectedMessageId);
    }

    Status sendAcknowledged(int commandId) { return send(commandId, KestroMessage::acknowledgement); }

    Status sendControl(uint8_t control)
    {
        record.link.command(KestroCommand::acquisitionControl).bytes[1] = control;
        return sendAcknowledged(KestroCommand::acquisitionControl);
    }

    // The level takes bits 4 and 5 above a fixed low half: level 2 gives 0x2F, level 0 gives 0x0F.
    uint8_t acquisitionOnControl() const
    {
        return static_cast<uint8_t>((record.signalLevel & 3) << 4 | 0x0F);
    }

    // The notification belongs to the handle, so it must be armed again after each reopening.
    Status armNotification()
    {
        return ftdiSetEventNotification(
            record.handle, d2xx::eventRxChar, record.wakeEvent.notificationParam());
    }

    // A failure here leaves status non-zero, so the loop reports the accessory as lost and reopens it.
    Status startAcquisition()
    {
        // The line state is read before the acquisition starts, so that lineChange has a state to
        // compare with and can fill in the side a message does not mention.
        uint16_t lineState = 0;
        Status result = send(KestroCommand::readControlSignals, KestroMessage::controlSignals);
        if (result == d2xx::statusOk) {
            const uint8_t *lines = record.link.message(KestroMessage::controlSignals).bytes;
            // DCE bits move to bit 9 and up, DTE bits to bit 13 and up: lines[2] = 3 and lines[1]
            // = 1 give 0x0600 | 0x2000 = 0x2600.
            lineState = static_cast<uint16_t>((lines[2] & 0x0F) << 9 | (lines[1] & 3) << 13);
            initHiresTime(record.timeMode);
            result = sendControl(acquisitionOnControl());
        }
        if (result == d2xx::statusOk)
            result = armNotification();
        lastLineStatus = lineState;
        // The scan begins with a full acquisition period.
        if (record.autoBaud)
            scanStart = std::chrono::steady_clock::now();
        return result;
    }

    // The first pass after a failure reports the loss, and each failed attempt to open reports it
    // again. If the device opens but the acquisition or the notification fails, lost is false
    // while status is not zero, so the next pass counts as a new loss.
    void lostPass()
    {
        if (!record.lost) {
            record.lost = true;
            kestroPushChannelLost(record);
        } else {
            initHiresTime(1);
        }
        // Waiting on the event instead of sleeping lets a stop signal end the pause.
        record.wakeEvent.wait(reconnectPauseMs);
        if (record.thread.stopRequested())
            return;
        // The old handle must go before a new one is opened. If the device still counts as open,
        // the switch-off is tried first.
        kestroCloseDevice(record, false);
        Status result = kestroOpenDevice(record);
        if (result == d2xx::statusOk) {
            record.lost = false;
            initHiresTime(1);
            result = sendControl(acquisitionOnControl());
            if (result == d2xx::statusOk)
                result = armNotification();
        }
        status = result;
        if (record.lost)
            kestroPushChannelLost(record);
    }

    // Alternates 2000 ms of acquisition with 3000 ms of bit-rate detection.
    void scanPass()
    {
        // The flag scanning selects the period that must run out. Time is measured from the last
        // switch, and the switch comes at the first loop turn after the period has passed.
        const auto now = std::chrono::steady_clock::now();
        if (now - scanStart <= (scanning ? scanPeriod : acquisitionPeriod))
            return;
        scanStart = now;
        scanning = !scanning;
        status = scanning ? beginScan() : endScan();
    }

    // The acquisition goes off before detection begins, and the note is pushed only once both
    // commands are acknowledged.
    Status beginScan()
    {
        Status result = sendControl(0x00);
        if (result == d2xx::statusOk) {
            record.link.command(KestroCommand::detectionControl).bytes[1] = detectionStart;
            result = sendAcknowledged(KestroCommand::detectionControl);
        }
        if (result == d2xx::statusOk)
            kestroReportScanRunning(record.dteQueue);
        return result;
    }

    Status endScan()
    {
        Status result = send(KestroCommand::requestDetected, KestroMessage::detectedParameters);
        if (result != d2xx::statusOk)
            return result;
        // Copied out because the exchanges below use the same link and its message table. The
        // first three bytes belong to the DTE side, the next three to the DCE side.
        uint8_t detected[6];
        std::copy_n(record.link.message(KestroMessage::detectedParameters).bytes + 1, 6, detected);
        record.link.command(KestroCommand::detectionControl).bytes[1] = detectionStop;
        if ((result = sendAcknowledged(KestroCommand::detectionControl)) != d2xx::statusOk)
            return result;

        // applyDetection works from record.line, so the DTE result is reported and sent before the
        // DCE decoding is handed the same object.
        const KestroDetection dte = kestroDecodeDetectedParams(detected, record.line);
        if (dte.baudDetected
            && (result = applyDetection(false, KestroCommand::setComParameter)) != d2xx::statusOk)
            return result;
        const KestroDetection dce = kestroDecodeDetectedParams(detected + 3, record.line);
        // If the DTE side was detected, setComParameter has just carried its values, and the DCE
        // side needs its own command. If only the DCE side was detected, its values go out with
        // setComParameter.
        const int dceCommand
            = dte.baudDetected ? KestroCommand::setDceComParameters : KestroCommand::setComParameter;
        if (dce.baudDetected && (result = applyDetection(true, dceCommand)) != d2xx::statusOk)
            return result;

        // Also reached when neither side was detected; the acquisition then resumes without a new
        // parameter command.
        initHiresTime(record.timeMode);
        return sendControl(acquisitionOnControl());
    }

    // The note goes out before the exchange, so it appears even when the accessory then refuses
    // the parameters.
    Status applyDetection(bool isDce, int commandId)
    {
        kestroReportScanResult(isDce, isDce ? record.dceQueue : record.dteQueue, record.line.baud,
            record.line.dataBits, record.line.parity);
        kestroEncodeComParams(record.link, commandId, record.line);
        return sendAcknowledged(commandId);
    }

    void receivePass()
    {
        // Stop signal and data notification share this event, so the stop flag is checked before
        // anything else.
        const bool woken = record.wakeEvent.wait(receiveWaitMs);
        if (record.thread.stopRequested())
            return;
        if (!woken) {
            // Ten silent milliseconds: ask for the status, which also brings a fresh clock value.
            kestroSetClock(record);
            // With id 0 nothing is purged or awaited: received data stay in the stream, and the
            // answer arrives later as an ordinary statusResponse.
            status = send(KestroCommand::statusRequest, 0);
            if (status != d2xx::statusOk)
                return;
        }
        // Read after a time-out as well: a notification given while the worker was busy in an
        // exchange is not kept, and its bytes would otherwise wait for the next one.
        status = kestroReadBytes(record.link, record.handle, 0);
        // After a time-out without bytes no further pause is needed, since the next pass waits
        // again.
        if (status == d2xx::statusOk && record.link.size > 0)
            parseBatch();
        else if (woken)
            idle();
    }

    // Handles a wake that brought no bytes. The counter climbs from 0 to 10 over ten such rounds,
    // and the eleventh sends the request and starts over.
    void idle()
    {
        std::this_thread::sleep_for(milliseconds(1));
        if (idleRounds == idleRoundsPerStatusRequest) {
            idleRounds = 0;
            status = send(KestroCommand::statusRequest, 0);
        } else {
            ++idleRounds;
        }
    }

    // Goes on reading as long as bytes keep arriving, and stops when asked to even then.
    void parseBatch()
    {
        // Consecutive data messages of one side share a record: DTE, DTE, DCE gives one record
        // with two bytes and a second with one.
        int previousId = 0;
        while (!record.thread.stopRequested()) {
            int id = 0;
            if (kestroParseMessage(record.link, id)) {
                const bool sameSideData
                    = (id == KestroMessage::dceData || id == KestroMessage::dteData) && id == previousId;
                // The flush must come before handleMessage, because line, status and error
                // messages build their own record in pendingRecord and would overwrite its header.
                if (!record.pendingRecord.data.empty() && !sameSideData)
                    kestroFlushEntry(record);
                handleMessage(id);
                previousId = id;
                continue;
            }
            // No whole message is left. New bytes are placed behind the carried ones, so a message
            // split between two reads is completed here.
            status = kestroReadBytes(record.link, record.handle, 0);
            if (status != d2xx::statusOk || record.link.size == 0)
                break;
        }
        if (!record.pendingRecord.data.empty())
            kestroFlushEntry(record);
    }

    void handleMessage(int id)
    {
        // Checked before the id is used to look up the message table.
        if (id < 1 || id > kestroMessageCount)
            return;
        const uint8_t *bytes = record.link.message(id).bytes;
        switch (id) {
        case KestroMessage::clockMsbs:
            record.clockMsbs = lowHigh(bytes + 1);
            break;
        case KestroMessage::dceData:
        case KestroMessage::dteData:
            dataByte(id == KestroMessage::dceData, bytes);
            break;
        case KestroMessage::dceStatus:
        case KestroMessage::dteStatus:
            lineChange(id == KestroMessage::dceStatus, bytes);
            break;
        case KestroMessage::statusResponse:
            statusResponse(bytes);
            break;
        case KestroMessage::error:
            errorMessage(bytes);
            break;
        default:
            break;
        }
    }

    // Starts a record stamped now on `queue`; the clock is handed over first so the stamp follows it.
    void beginRecord(int16_t queue, uint16_t statusWord)
    {
        kestroSetClock(record);
        record.pendingRecord.time = hiresTimeStamp();
        record.pendingRecord.channel = queue;
        record.pendingRecord.status = statusWord;
    }

    void dataByte(bool dce, const uint8_t *bytes)
    {
        record.clockLsbs = lowHigh(bytes + 1);
        uint16_t statusWord = lastLineStatus & lineStateBits;
        uint8_t value = bytes[3];
        if (bytes[0] & KestroMessage::flagBreak)
            statusWord |= 0x0010;
        if (bytes[0] & KestroMessage::flagFraming)
            statusWord |= 0x0008;
        // The error character replaces the byte only if it is 1 to 127; with 0 or 128 and up the
        // received value stays.
        if (bytes[0] & KestroMessage::flagParity) {
            statusWord |= 0x0004;
            if (static_cast<int8_t>(record.line.errorChar) > 0)
                value = record.line.errorChar;
        }
        RxQueueEntry &pending = record.pendingRecord;
        // The record keeps the time of its first byte but takes the status of its latest.
        if (pending.data.empty())
            beginRecord(dce ? record.dceQueue : record.dteQueue, statusWord);
        pending.data.push_back(value);
        pending.status = statusWord;
        if ((statusWord & endingBits) != 0 || pending.data.size() >= entryWordLimit)
            kestroFlushEntry(record);
    }

    // A message describes one side, so the other side's bits are kept: from 0x2600, DCE bits 1
    // give 0x2000 | 0x0200 = 0x2200, pushed with status 0x2280 and no data. A repeated state
    // updates the clock but makes no record.
    void lineChange(bool dce, const uint8_t *bytes)
    {
        record.clockLsbs = lowHigh(bytes + 1);
        const uint16_t previous = lastLineStatus & lineStateBits;
        const uint16_t state = dce ? static_cast<uint16_t>((previous & ~dceLineBits) | (bytes[3] & 0x0F) << 9)
                                   : static_cast<uint16_t>((previous & ~dteLineBits) | (bytes[3] & 3) << 13);
        if (state == previous)
            return;
        lastLineStatus = state;
        beginRecord(dce ? record.dceQueue : record.dteQueue, state | 0x0080);
        kestroFlushEntry(record);
    }

    // This message brings both clock halves, so the stamp does not depend on an earlier clockMsbs
    // message.
    void statusResponse(const uint8_t *bytes)
    {
        record.clockLsbs = lowHigh(bytes + 2);
        record.clockMsbs = lowHigh(bytes + 4);
        beginRecord(0, lastLineStatus & lineStateBits);
        kestroFlushEntry(record);
        if (!versionReported) {
            versionReported = true;
            kestroReportVersion(0, bytes[1]);
        }
    }

    // Only bit 0 of the error byte is acted on; without it the message is dropped.
    void errorMessage(const uint8_t *bytes)
    {
        if ((bytes[1] & 1) == 0)
            return;
        beginRecord(0, 0x0001);
        kestroFlushEntry(record);
        // What followed the overflow in this read cannot be trusted to be whole messages.
        record.link.position = record.link.size;
        // Dropping the carried bytes as well keeps the next read from being joined to a broken
        // message.
        record.link.carry = 0;
    }

    KestroRecord &record;
    Status status = d2xx::statusOk;
    // Held in the lineStateBits positions and added to each data record's status.
    uint16_t lastLineStatus = 0;
    bool scanning = false;
    std::chrono::steady_clock::time_point scanStart {};
    int idleRounds = 0;
    bool versionReported = false;
};

} // namespace

void kestroMonitorThread(KestroRecord &record)
{
    AccessoryWorker(record).run();
}

} // namespace corvalib
