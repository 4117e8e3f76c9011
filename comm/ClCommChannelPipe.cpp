#include "binding/modDLLSupport.h"
#include "comm/ClCommChannelKind.h"
#include "comm/DeviceChannels.h"
#include "platform/AnsiCodePage.h"
#include "platform/posix/PipeFolder.h"

namespace DeviceChannels {

QString pipeStillRunningText()
{
    return QStringLiteral(
        "Named Pipe client not started: another pipe client on this channel is still running.");
}

QString pipeStartFailureText(int32_t result)
{
    switch (result) {
    case CORVALIB_START_STILL_RUNNING:
        return pipeStillRunningText();
    case CORVALIB_START_BAD_NAME:
        return QStringLiteral("Named Pipe client not started: the pipe name is not allowed or too long.");
    case CORVALIB_START_BAD_ARGUMENT:
        return QStringLiteral("Named Pipe client not started: the channel or the pipe mode is out of range.");
    case CORVALIB_START_NO_THREAD:
        return QStringLiteral("Named Pipe client not started: the system could not start its worker thread.");
    case CORVALIB_START_FOLDER_NOT_PRIVATE:
        return QStringLiteral(
            "Named Pipe client not started: the pipe folder %1 is not private to this user.")
            .arg(QString::fromStdString(PipeFolder::folder()));
    default:
        return QString();
    }
}

} // namespace DeviceChannels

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
            core.lastErrorText = DeviceChannels::pipeStartFailureText(result);
        return result == CORVALIB_START_OK;
    }

    bool close() override { return modDLLSupport::libClosePipeClient(core.queueNumber) >= 0; }

    // No serial worker to wake: the pipe's worker takes its queue by itself.
    bool transmit(std::span<const SequenceElement> data) override { return core.queueTransmit(-1, data); }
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
