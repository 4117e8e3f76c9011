#include "comm/ClCommChannelKind.h"

#include "comm/SocketChannel.h"

namespace {

// std::visit over the settings kinds, one lambda each.
template <class... Choices> struct Overloaded : Choices...
{
    using Choices::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... Choices> Overloaded(Choices...) -> Overloaded<Choices...>;

} // namespace

void ChannelKind::forceClose()
{
    try {
        close();
    } catch (...) {
        // Whatever fails here leaves nothing more to close.
    }
}

std::unique_ptr<ChannelKind> makeChannelKind(const ChannelSettingsValues &values, ChannelCore &core,
    SerialLineOperations &serialLine, const SocketChannelHost &sockets)
{
    return std::visit(
        Overloaded {
            [&](const DevicePortSettings &port) {
                return port.kind == ChannelType::Com ? makeSerialLineKind(port, core, serialLine)
                                                     : makeTapKind(port, core);
            },
            [&](const PipeSettings &pipe) { return makePipeKind(pipe, core); },
            [&](const HidSettings &hid) { return makeHidKind(hid, core); },
            [&](const TcpClientSettings &client) { return makeTcpClientKind(client, core, sockets); },
            [&](const ServerSettings &server) { return makeTcpServerKind(server, core, sockets); },
            [&](const UdpSettings &udp) { return makeUdpKind(udp, core, sockets); },
        },
        values);
}
