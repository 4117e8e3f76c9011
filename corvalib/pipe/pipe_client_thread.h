#pragma once

namespace corvalib {

struct PipeClientRecord;

// The pipe channel's worker, on its own thread until the record's stop flag is set. Each cycle
// queues what has arrived (one receive entry per chunk of at most 8192 bytes) and writes the
// first transmit entry. The entry is taken out of the queue before the write, so a peer that
// stops reading never holds up the program's queue calls. A lost pipe, a failed write, or a write
// on a read-only client gives a channel-lost entry and a 500 ms pause. At the end the channel's
// transmit queue is erased and the pipe closed.
void pipeClientThread(PipeClientRecord &record);

} // namespace corvalib
