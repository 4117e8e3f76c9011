#include "comm/ClCommChannelKind.h"

namespace {

// TCP client, TCP server or proxy, and UDP peer: this build has no socket channels, so every open
// fails with a plain reason instead of pretending to connect.
class UnavailableSocketKind final : public ChannelKind
{
public:
    explicit UnavailableSocketKind(ChannelCore &core)
        : core(core)
    {
    }

    bool open() override
    {
        core.setLastError(QStringLiteral("TCP and UDP channels are not available yet."), -1);
        return false;
    }
    bool close() override { return true; }
    bool transmit(std::span<const SequenceElement>) override { return false; }
    bool readyForTransmission() override { return false; }

private:
    ChannelCore &core;
};

} // namespace

std::unique_ptr<ChannelKind> makeUnavailableSocketKind(ChannelCore &core)
{
    return std::make_unique<UnavailableSocketKind>(core);
}
