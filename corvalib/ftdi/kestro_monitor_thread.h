#pragma once

namespace corvalib {

struct KestroRecord;

// The accessory's worker thread: switches the acquisition on, turns the accessory's messages into
// receive records of its two sides, polls its status and clock after 10 ms of silence, runs the
// automatic bit-rate scan when asked to, and reopens the accessory once per second while it is
// lost. Ends when the record's stop flag is set, switching the acquisition off and closing the
// device, with the library clock back in its counter mode.
void kestroMonitorThread(KestroRecord &record);

} // namespace corvalib
