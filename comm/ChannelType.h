#pragma once

#include <cstdint>

// The kind of a channel, chosen by its settings string.
enum class ChannelType : int32_t {
    Com = 0,
    TcpClient = 1,
    TcpServer = 2, // server or proxy
    Udp = 3,
    Tap = 4, // FTDI monitoring tap
    Wtp = 5, // port of the Kestro tap accessory
    NamedPipe = 6,
    UsbHid = 7,
};
