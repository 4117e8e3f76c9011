#pragma once

#include "corvalib/serial/serial_line_counters.h"
#include "corvalib/serial/serial_line_settings.h"
#include "corvalib/serial/serial_parity_marks.h"
#include "corvalib/serial/serial_termios.h"
#include "platform/posix/PortMap.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// The 256 serial ports of the library, addressed by number 0 to 255 (port n is COM n+1).
//
// The program's thread configures a port and switches its lines while the port's worker reads,
// writes and waits on it. Fields that both touch are atomics; the settings, the library's copy of
// the current write, the error-counter baseline and the parity-mark state are guarded by the
// record's lock, which is held only around calls that never block.
namespace corvalib {

inline constexpr int32_t portCount = PortMap::highestComNumber;

// State of a read, a write or a comm-event wait.
enum IoState : int32_t { ioIdle = 0, ioPending = 2, ioDone = 3, ioFailed = -13 };

// A write copies its data here; what the device has not taken yet waits for the next chance.
struct PortWrite
{
    std::vector<uint8_t> data;
    std::size_t sent = 0;

    std::size_t remaining() const { return data.size() - sent; }
};

// The worker's comm-event wait; touched only by the port's worker thread.
struct CommEventWait
{
    int32_t state = ioIdle;
    uint32_t events = 0;
    uint32_t modemStatus = 0;
    LineCounters counters;
    bool countersKnown = false;
    bool countersMissing = false;
    // A write was handed over and the output has not been seen empty since.
    bool transmitting = false;
};

struct PortRecord
{
    std::mutex lock;

    std::atomic<int> device { -1 };
    // Bit 0 DTR set, bit 1 RTS set, as SioDTR and SioRTS last left them.
    std::atomic<uint8_t> lineFlags { 0 };
    // -1 when no byte is pushed back, so that a pushed-back 0 is kept.
    std::atomic<int16_t> pushedBack { -1 };
    LineSettings control; // lock
    ReadTimeouts savedTimeouts; // lock
    // Bytes still to leave: the kernel's output queue plus what the library holds of the write.
    std::atomic<uint32_t> outQueue { 0 };
    // All bits until a configuration sets the data bits.
    std::atomic<uint8_t> dataMask { 0xFF };
    PortWrite write; // lock
    LineCounters errorBase; // lock
    bool errorBaseKnown = false; // lock
    // The device keeps no error counters (a pseudo-terminal): not asked again until it is reopened.
    bool countersMissing = false; // lock
    // The kernel marks errored bytes, which the reader then decodes.
    bool marking = false; // lock
    ParityMarkDecoder marks; // lock
    // Bytes already read and decoded from a marked stream, so that the count of waiting bytes
    // is the count a read will deliver.
    std::vector<uint8_t> arrived; // lock

    // The COM worker's fields; its thread and stop flag are kept by com_worker.
    std::atomic<bool> hasWorker { false };
    std::atomic<int32_t> channel { 0 };
    std::atomic<int32_t> mode { 0 };
    std::atomic<int32_t> idleMs { 0 };
    std::atomic<bool> lost { false };
    std::atomic<uint32_t> eventMask { 0 };
    std::atomic<uint32_t> lastErrors { 0 };
    std::atomic<uint32_t> modemStatus { 0 };
    // The wake-up event (an eventfd): made on first use and kept for the life of the process,
    // so that a signal from the program can never reach a closed or reused descriptor.
    std::atomic<int> wakeEvent { -1 };
    CommEventWait wait;
};

// Runs use with the port's descriptor (-1 when closed) under the record's lock, where the device
// is closed: a call from the program's thread cannot meet a descriptor that a reopen on the
// worker's thread closed or handed to another file. Only for calls that do not block.
template <class Use> auto withDevice(PortRecord &record, Use use)
{
    std::lock_guard guard(record.lock);
    return use(record.device.load());
}

bool isValidPort(int32_t port);

// The record of a valid port. The table lives until the process ends.
PortRecord &portRecord(int32_t port);

// The port's wake-up event, made on first use; -1 when the system refuses one.
int wakeEventOf(PortRecord &record);

// Closes the wake-up event at unload, once no worker can wait on it any more.
void releaseWakeEvent(PortRecord &record);

} // namespace corvalib
