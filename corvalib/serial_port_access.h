#pragma once

#include "corvalib/port_record.h"

#include <cstdint>

// The common first step of every operation on an open port.
namespace corvalib {

// The record of an open port, or null with failure set to sioBadPort or sioPortNotOpen.
PortRecord *openPortRecord(int32_t port, int32_t &failure);

} // namespace corvalib
