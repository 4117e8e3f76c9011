/*
 * Connects and closes named-pipe clients through guardedExport, which turns a failure inside into
 * -1 for the start and 1 for the close.
 */
#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/pipe/pipe_client.h"

extern "C" int32_t libInitPipeClient(const char *name, int32_t channel, int32_t type, int32_t priority)
{
    return corvalib::guardedExport(
        -1, [&] { return corvalib::initPipeClient(name, channel, type, priority); });
}

extern "C" int32_t libClosePipeClient(int32_t channel)
{
    return corvalib::guardedExport(1, [&] { return corvalib::closePipeClient(channel); });
}
