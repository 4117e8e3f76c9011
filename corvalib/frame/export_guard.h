#pragma once

#include <cstdint>

namespace corvalib {

// Runs the body of an export; nothing may leave the library as an exception, so a failure inside
// (out of memory, a system error) becomes the export's failure result.
template <class Body> int32_t guardedExport(int32_t onFailure, Body &&body) noexcept
{
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}

} // namespace corvalib
