/*
 * Builds the default environment from two captureless lambdas, given in the order the struct
 * declares them.
 */
#include "comm/SocketChannelEnvironment.h"

#include <chrono>

SocketChannelEnvironment SocketChannelEnvironment::standalone()
{
    return {
        [] { return false; },
        [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        },
    };
}
