#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/frame/library_state.h"
#include "corvalib/frame/port_link.h"
#include "corvalib/serial/com_worker.h"
#include "corvalib/serial/com_worker_events.h"
#include "corvalib/serial/serial_errors.h"

// Program's thread. Channel 0 to 10 starts the worker of an open port: 0; 1 when a worker runs
// already or the channel is outside 0 to 10 (nothing changes); -3 for a closed port; -106 when
// no thread can be made. The channel's transmit queue is erased first. Mode bit 0 watches the
// modem lines, bit 1 turns loss handling off; idleMs (16-bit signed) is the event wait and the
// idle time-stamp period. Channel -1 stops the worker (woken at once, waited for up to 5000 ms)
// and returns 1. -1 for a port outside 0 to 255.
extern "C" int32_t libInitQueueing(
    int32_t port, int32_t channel, int32_t mode, int32_t priority, int32_t idleMs)
{
    return corvalib::guardedExport(
        corvalib::sioNoThread, [&] { return corvalib::initQueueing(port, channel, mode, priority, idleMs); });
}
