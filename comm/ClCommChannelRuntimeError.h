#pragma once

#include <QString>
#include <cstdint>

// A failure that interrupted a channel operation (the core library missing, memory exhausted, a
// value too large for its field, a socket refused), as the channel reports it in its last error.
struct ChannelRuntimeError
{
    int32_t number = 0;
    QString description;

    // "<description> (#<number>)"
    QString formatted() const;

    // The error the exception being handled stands for; call it inside a catch block only.
    static ChannelRuntimeError fromCurrentException();
    // A number that does not fit the field it goes into.
    static ChannelRuntimeError overflow();
};
