#pragma once

namespace corvalib {

struct HidDeviceRecord;

// The HID channel's worker, on its own thread until the record's stop flag is set. Each cycle
// writes the first transmit entry as output reports and waits up to 2 ms for one input report,
// which becomes one receive entry. The entry is taken out of the queue before it is written, so a
// device that does not take its reports never holds up the program's queue calls. A failed read
// or write gives a channel-lost entry; the device is then reopened every 200 ms, with a further
// channel-lost entry after every fifth failed attempt. At the end the channel's transmit queue is
// erased, the device closed and the path forgotten.
void hidDeviceThread(HidDeviceRecord &record);

} // namespace corvalib
