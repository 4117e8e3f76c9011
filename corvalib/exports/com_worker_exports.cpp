/*
 * Starts the worker of a COM port, or stops it for channel -1; a failure caught by guardedExport
 * is answered with the no-thread code.
 */
#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/frame/library_state.h"
#include "corvalib/frame/port_link.h"
#include "corvalib/serial/com_worker.h"
#include "corvalib/serial/com_worker_events.h"
#include "corvalib/serial/serial_errors.h"

extern "C" int32_t libInitQueueing(
    int32_t port, int32_t channel, int32_t mode, int32_t priority, int32_t idleMs)
{
    return corvalib::guardedExport(
        corvalib::sioNoThread, [&] { return corvalib::initQueueing(port, channel, mode, priority, idleMs); });
}
