#pragma once

// What every fuzz target shares: the input as text, and the stop that libFuzzer reports as a
// finding when a property does not hold.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Texts typed or stored by users: the input read as UTF-8 (bad bytes become U+FFFD).
inline QString textOf(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(bytesOf(data, size));
}

// A property failed: libFuzzer keeps the input that led here.
[[noreturn]] inline void broken(const char *property)
{
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

inline void require(bool holds, const char *property)
{
    if (!holds)
        broken(property);
}

} // namespace fuzz
