#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/pipe/pipe_client.h"

// Caller's thread. Connects as a client to the pipe name, given as "\\.\pipe\NAME" or as NAME:
// the Unix-domain socket NAME in the user's pipe folder ($XDG_RUNTIME_DIR/tessaline/pipe, else
// /tmp/tessaline-UID/pipe). type 0 reads and writes, 1 only reads, 2 only writes. Starts the
// channel's worker, which queues what arrives under channel (0 to 10) and writes that channel's
// transmit queue into the pipe; it reports a lost pipe as a channel-lost entry every 500 ms and
// does not reconnect. 0 started; -1 bad channel or type, a name that is not a plain name in the
// pipe folder, a worker still running on the channel, or no thread; -2 the pipe cannot be opened.
extern "C" int32_t libInitPipeClient(const char *name, int32_t channel, int32_t type, int32_t priority)
{
    return corvalib::guardedExport(
        -1, [&] { return corvalib::initPipeClient(name, channel, type, priority); });
}

// Caller's thread. Stops the channel's worker, waiting up to 5000 ms, and closes the pipe; the
// channel's transmit queue is erased. 0 when the worker ended in time; 1 when it did not (it is
// left to end on its own) or none was running; -1 for a channel outside 0 to 10.
extern "C" int32_t libClosePipeClient(int32_t channel)
{
    return corvalib::guardedExport(1, [&] { return corvalib::closePipeClient(channel); });
}
