#pragma once

// Reading the accessory's byte stream and the command-and-acknowledgement exchange, over D2XX.
// Only the accessory's own worker, or its start and stop calls while no worker runs, use a link.

#include "corvalib/ftdi/d2xx_api.h"
#include "corvalib/ftdi/kestro_protocol.h"

#include <cstdint>

namespace corvalib {

// Read time-out of the accessory's device while commands are exchanged.
inline constexpr uint32_t kestroExchangeTimeoutMs = 2000;

// Reads `count` bytes, or with count 0 everything waiting, into the link's buffer behind the
// carried bytes, never past its 32000 bytes. Returns the D2XX status.
d2xx::Status kestroReadBytes(KestroLink &link, d2xx::Handle handle, uint32_t count);

// Writes the command's frame as the link holds it. With expectedMessageId 0 it returns the write's
// status; otherwise it first drops everything waiting and then accepts only a reply of that id
// (for an acknowledgement: of this command, with result 0): 0, 18 for no or a wrong reply, or the
// status of the failing D2XX call.
d2xx::Status kestroSendCommand(KestroLink &link, d2xx::Handle handle, int commandId, int expectedMessageId);

} // namespace corvalib
