#pragma once

namespace corvalib {

struct FtdiMonitorRecord;

// The tap's worker thread: sleeps on the D2XX event (at most 100 ms), reads everything waiting in
// chunks of up to 8192 bytes into time-stamped records with the line-status errors, and reopens the
// device once per second while it is lost, reporting each loss and each failed reopen as a
// channel-lost entry. Ends when the record's stop flag is set.
void ftdiMonitorThread(FtdiMonitorRecord &record);

} // namespace corvalib
