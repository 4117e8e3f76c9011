/*
 * Moves bytes between callers and an open port, and reports or clears what is queued. Each
 * operation passes through onOpenPort, so a bad or closed port is answered before any work. Reads
 * hand out the single pushed-back byte before device data, and a new write is refused while an
 * earlier one is pending.
 */
#include "corvalib/serial/serial_port_access.h"
#include "corvalib/serial/serial_port_layer.h"

#include "corvalib/serial/serial_device_io.h"
#include "corvalib/serial/serial_errors.h"
#include "corvalib/serial/serial_purge.h"

namespace corvalib {
namespace {

constexpr int byteWaitMs = 10000;

// The pushed-back byte, taken out of the record; -1 when there is none.
int takePushedBack(PortRecord &record)
{
    // The exchange reads and empties the slot in one step, so the program's thread and the worker
    // cannot both receive the same byte.
    return record.pushedBack.exchange(-1);
}

// A write may start only when the previous one has gone out (looked at without waiting).
bool previousWriteGone(PortRecord &record)
{
    // Only ioPending holds a new write back; an earlier write that ended in failure does not.
    return waitingWriteBytes(record) == 0 || moveWriteOn(record) != ioPending;
}

} // namespace

int32_t sioPutc(int32_t port, int32_t byte)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        if (!previousWriteGone(record))
            return sioBusyOrNoData;
        const uint8_t data = static_cast<uint8_t>(byte & 0xFF);
        if (startWrite(record, &data, 1) == ioFailed)
            return sioCannotStart;
        // Waits up to 10 seconds for the byte to go out; a time-out and a failed write both give
        // sioBusyOrNoData.
        return waitWrite(record, byteWaitMs) == ioDone ? 1 : sioBusyOrNoData;
    });
}

int32_t sioPuts(int32_t port, const uint8_t *buffer, int32_t length)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        if (!buffer || length <= 0)
            return sioBadArgument;
        if (!previousWriteGone(record))
            return sioBusyOrNoData;
        if (startWrite(record, buffer, static_cast<std::size_t>(length)) == ioFailed)
            return sioCannotStart;
        // The result is 1 for a started write, not the byte count. Nothing is waited for, so a
        // following write may find this one still pending.
        return 1;
    });
}

int32_t sioGetc(int32_t port)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        if (const int pushed = takePushedBack(record); pushed >= 0)
            return pushed;
        DriverStatus status;
        readDriverStatus(record, status);
        uint8_t byte = 0;
        const int n = readArrived(record, &byte, 1);
        if (n < 0)
            return sioCannotStart;
        // The mask cuts the byte to the data bits in use: with 7 bits (0x7F) a received 0xC1
        // returns as 0x41. A pushed-back byte returned above is not masked.
        return n == 0 ? sioBusyOrNoData : (byte & record.dataMask.load());
    });
}

int32_t sioGets(int32_t port, uint8_t *buffer, int32_t length)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        if (!buffer || length < 0)
            return sioCannotStart;
        // Returning before the slot is looked at keeps a pushed-back byte for the next read.
        if (length == 0)
            return 0;
        // The pushed-back byte is returned alone even when length has room for more; device data
        // follows with the next call.
        if (const int pushed = takePushedBack(record); pushed >= 0) {
            buffer[0] = static_cast<uint8_t>(pushed);
            return 1;
        }
        DriverStatus status;
        readDriverStatus(record, status);
        const int n = readArrived(record, buffer, static_cast<std::size_t>(length));
        return n < 0 ? sioCannotStart : n;
    });
}

int32_t sioUnGetc(int32_t port, int32_t byte)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        // There is one slot, so a second call replaces the first byte. Masking keeps the value at
        // 0 to 255, apart from the -1 that means empty.
        record.pushedBack = static_cast<int16_t>(byte & 0xFF);
        return 0;
    });
}

int32_t sioTxClear(int32_t port)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        // The pending write is dropped before the kernel's output is purged, so its remainder
        // cannot refill the emptied queue.
        abortWrite(record);
        withDevice(record, [](int fd) { return purgeKernelBuffers(fd, PurgeDirection::output); });
        return 0;
    });
}

int32_t sioRxClear(int32_t port)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        withDevice(record, [](int fd) { return purgeKernelBuffers(fd, PurgeDirection::input); });
        dropArrived(record);
        // Left in place, this byte would be the first one returned after the clear.
        record.pushedBack = -1;
        return 0;
    });
}

int32_t sioTxQue(int32_t port)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        DriverStatus status;
        // A failed status read counts as an empty queue.
        return readDriverStatus(record, status) ? static_cast<int32_t>(status.outQueue) : 0;
    });
}

int32_t sioRxQue(int32_t port)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        DriverStatus status;
        return readDriverStatus(record, status) ? static_cast<int32_t>(status.inQueue) : 0;
    });
}

int32_t sioStatus(int32_t port, int32_t mask)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        DriverStatus status;
        // Flags 0x05 (overflow and parity) with mask 0x0C give 0x04. A failed read gives -1 so
        // that it does not look like "no errors".
        return readDriverStatus(record, status)
            ? static_cast<int32_t>(status.errors & static_cast<uint32_t>(mask))
            : -1;
    });
}

int32_t sioReadAvailable(int32_t port, uint8_t *buffer, int32_t max)
{
    return onOpenPort(port, [&](PortRecord &record) -> int32_t {
        // The caller must provide room for at least one byte: a pushed-back byte is stored without
        // looking at max.
        if (const int pushed = takePushedBack(record); pushed >= 0) {
            buffer[0] = static_cast<uint8_t>(pushed);
            return 1;
        }
        const int n = readArrivedForWorker(record, buffer, static_cast<std::size_t>(max));
        return n < 0 ? sioCannotStart : n;
    });
}

} // namespace corvalib
