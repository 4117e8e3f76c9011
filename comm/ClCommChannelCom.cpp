/*
 * Serves a COM port channel by handing its calls to the channel object's SerialLineOperations,
 * which it borrows together with the shared state. The queue number decides how data arrive: with
 * a queue the library's worker delivers them, without one fetchIncomingData reads them into the
 * input buffer.
 */
#include "comm/ClCommChannelKind.h"
#include "comm/SerialLineOperations.h"

namespace {

// A local serial port: the serial layer and the port's worker in the library.
class SerialLineKind final : public ChannelKind
{
public:
    SerialLineKind(const DevicePortSettings &port, ChannelCore &core, SerialLineOperations &line)
        : port(port)
        , core(core)
        , line(line)
    {
    }

    bool open() override { return line.open(core, port.portNumber, port.params); }
    bool close() override { return line.close(); }

    bool transmit(std::span<const SequenceElement> data) override
    {
        // With queue number 0 nothing is written, and the attempt ends with status Error.
        return core.queueTransmit(line.portIndex(), data);
    }

    bool readyForTransmission() override { return line.clearToSend(); }
    bool transmitBufferEmpty() override { return line.transmitBufferEmpty(core.queueNumber); }
    int32_t libraryWorkerPort() const override
    {
        return core.queueNumber != 0 ? line.portIndex() : noLibraryWorker;
    }

    // Without a queue no worker runs, and received bytes wait in the driver until read here.
    void fetchIncomingData() override
    {
        if (core.queueNumber != 0)
            return;
        switch (line.readInput(core)) {
        case SerialLineOperations::DirectRead::error:
            core.status = ChannelStatus::Error;
            break;
        case SerialLineOperations::DirectRead::driverBufferFull:
            core.status = ChannelStatus::Overflow;
            break;
        // The status is left alone here, so one set earlier stays visible.
        case SerialLineOperations::DirectRead::read:
            break;
        }
    }

private:
    // A copy, so the kind keeps its port even when the channel stores other settings; the two
    // references must outlive it.
    DevicePortSettings port;
    ChannelCore &core;
    SerialLineOperations &line;
};

} // namespace

std::unique_ptr<ChannelKind> makeSerialLineKind(
    const DevicePortSettings &port, ChannelCore &core, SerialLineOperations &serialLine)
{
    return std::make_unique<SerialLineKind>(port, core, serialLine);
}
