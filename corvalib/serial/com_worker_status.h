#pragma once

#include "corvalib/corvalib.h"

#include <cstdint>

// The status word of a COM worker's receive entry.
namespace corvalib {

// The RxFlags line-state bits of a modem status: CTS 0x0200, DSR 0x0400, DCD 0x0800, RI 0x1000.
uint16_t lineStateBits(uint32_t modemStatus);

// The status of an entry: the driver's error flags (overflow, overrun, parity, framing, break,
// transmit full) unless mode bit 1 turns them off; with mode bit 0 the line states of now, and
// 0x0080 when they changed since the previous entry.
uint16_t receiveStatus(uint32_t driverErrors, int32_t mode, uint32_t previousLines, uint32_t currentLines);

} // namespace corvalib
