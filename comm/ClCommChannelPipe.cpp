#include "binding/modDLLSupport.h"
#include "comm/ClCommChannelKind.h"
#include "comm/DeviceChannels.h"
#include "platform/AnsiCodePage.h"

namespace {

// A client of a named pipe that another program serves; the library's worker moves the data.
class PipeKind final : public ChannelKind
{
public:
    PipeKind(const PipeSettings &pipe, ChannelCore &core)
        : pipe(pipe)
        , core(core)
    {
    }

    bool open() override
    {
        if (core.queueNumber <= 0)
            return false;
        const QByteArray name = AnsiCodePage::encode(QStringLiteral("\\\\.\\pipe\\") + pipe.name);
        const int32_t result = modDLLSupport::libInitPipeClient(
            name.constData(), core.queueNumber, pipe.mode, DeviceChannels::workerPriority);
        if (result != CORVALIB_START_OK)
            core.lastErrorText
                = DeviceChannels::startFailureText(DeviceChannels::StartedWorker::pipe, result);
        return result == CORVALIB_START_OK;
    }

    bool close() override { return modDLLSupport::libClosePipeClient(core.queueNumber) >= 0; }

    // No serial worker to wake: the pipe's worker takes its queue by itself.
    bool transmit(std::span<const SequenceElement> data) override { return core.queueTransmit(-1, data); }
    int32_t libraryWorkerPort() const override { return -1; }
    bool readyForTransmission() override { return true; }

private:
    PipeSettings pipe;
    ChannelCore &core;
};

} // namespace

std::unique_ptr<ChannelKind> makePipeKind(const PipeSettings &pipe, ChannelCore &core)
{
    return std::make_unique<PipeKind>(pipe, core);
}
