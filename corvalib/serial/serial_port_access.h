#pragma once

#include "corvalib/serial/port_record.h"

#include <cstdint>

// The common first step of every operation on an open port.
namespace corvalib {

// The record of an open port, or null with failure set to sioBadPort or sioPortNotOpen.
PortRecord *openPortRecord(int32_t port, int32_t &failure);

// Runs operation on the record of an open port and returns its result; for a port that is not
// open, sioBadPort or sioPortNotOpen without running it.
template <class Operation> int32_t onOpenPort(int32_t port, Operation operation)
{
    int32_t failure = 0;
    PortRecord *record = openPortRecord(port, failure);
    return record != nullptr ? operation(*record) : failure;
}

} // namespace corvalib
