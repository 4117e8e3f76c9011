/*
 * Turns two readings of a port's line state into error flags and comm event bits. A caller keeps
 * one reading and compares it with a later one. Counters are compared for inequality, not size, so
 * a count that wraps past 32 bits still shows, while several changes between two readings fold
 * into one bit.
 */
#include "corvalib/serial/serial_line_counters.h"

#include "corvalib/serial/serial_modem_lines.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace corvalib {

// The ioctl fills a local structure first, so counters keeps its old values when the call fails.
bool readLineCounters(int fd, LineCounters &counters)
{
    serial_icounter_struct kernel {};
    if (ioctl(fd, TIOCGICOUNT, &kernel) != 0)
        return false;
    counters.cts = static_cast<uint32_t>(kernel.cts);
    counters.dsr = static_cast<uint32_t>(kernel.dsr);
    counters.ring = static_cast<uint32_t>(kernel.rng);
    counters.dcd = static_cast<uint32_t>(kernel.dcd);
    counters.frame = static_cast<uint32_t>(kernel.frame);
    counters.parity = static_cast<uint32_t>(kernel.parity);
    counters.overrun = static_cast<uint32_t>(kernel.overrun);
    counters.bufferOverrun = static_cast<uint32_t>(kernel.buf_overrun);
    counters.breaks = static_cast<uint32_t>(kernel.brk);
    return true;
}

uint32_t errorFlagsBetween(const LineCounters &before, const LineCounters &after)
{
    uint32_t flags = 0;
    if (after.bufferOverrun != before.bufferOverrun)
        flags |= errorRxOverflow;
    if (after.overrun != before.overrun)
        flags |= errorOverrun;
    if (after.parity != before.parity)
        flags |= errorParity;
    if (after.frame != before.frame)
        flags |= errorFraming;
    if (after.breaks != before.breaks)
        flags |= errorBreak;
    return flags;
}

uint32_t lineEventsBetween(const LineCounters &before, const LineCounters &after)
{
    uint32_t events = 0;
    if (after.breaks != before.breaks)
        events |= eventBreak;
    // A break is left out of this mask: alone it gives eventBreak (0x40), and with a framing error
    // counted as well the result is 0xC0.
    if (errorFlagsBetween(before, after) & (errorRxOverflow | errorOverrun | errorParity | errorFraming))
        events |= eventLineError;
    if (after.cts != before.cts)
        events |= eventCts;
    if (after.dsr != before.dsr)
        events |= eventDsr;
    if (after.dcd != before.dcd)
        events |= eventDcd;
    if (after.ring != before.ring)
        events |= eventRing;
    return events;
}

// Status bits and event bits are numbered differently, so each is mapped by hand: 0x10 to 0x30
// changes 0x20, modemDsrOn, which gives eventDsr, 0x10. A line that switches and returns between
// the two words goes unseen here.
uint32_t modemEventsBetween(uint32_t before, uint32_t after)
{
    const uint32_t changed = before ^ after;
    uint32_t events = 0;
    if (changed & modemCtsOn)
        events |= eventCts;
    if (changed & modemDsrOn)
        events |= eventDsr;
    if (changed & modemDcdOn)
        events |= eventDcd;
    if (changed & modemRingOn)
        events |= eventRing;
    return events;
}

} // namespace corvalib
