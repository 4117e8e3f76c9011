#include "binding/modDLLSupport.h"
#include "comm/ClCommChannelKind.h"
#include "comm/DeviceChannels.h"
#include "platform/AnsiCodePage.h"

namespace {
// Mode 1: the worker passes each input report without its identifier and trailing zero bytes.
constexpr int32_t modeReportPayload = 1;

// A USB HID device whose reports the library's worker turns into a byte stream.
class HidKind final : public ChannelKind
{
public:
    HidKind(const HidSettings &hid, ChannelCore &core)
        : hid(hid)
        , core(core)
    {
    }

    bool open() override
    {
        if (core.queueNumber <= 0)
            return false;
        const QByteArray path = AnsiCodePage::encode(hid.devicePath);
        // With the "I" flag the identifier is -1, which the library reads as 255: taken from the data.
        const int32_t result = modDLLSupport::libInitHidDevice(core.queueNumber,
            DeviceChannels::workerPriority, static_cast<uint8_t>(hid.reportId), hid.reportSize,
            hid.pFlag ? modeReportPayload : 0, hid.vendorId, hid.productId, path.constData());
        if (result != CORVALIB_START_OK)
            core.lastErrorText = DeviceChannels::startFailureText(DeviceChannels::StartedWorker::hid, result);
        return result == CORVALIB_START_OK;
    }

    bool close() override { return modDLLSupport::libCloseHidDevice(core.queueNumber) >= 0; }

    // No serial worker to wake: the device's worker takes its queue by itself.
    bool transmit(std::span<const SequenceElement> data) override { return core.queueTransmit(-1, data); }
    int32_t libraryWorkerPort() const override { return -1; }
    bool readyForTransmission() override { return true; }

private:
    HidSettings hid;
    ChannelCore &core;
};

} // namespace

std::unique_ptr<ChannelKind> makeHidKind(const HidSettings &hid, ChannelCore &core)
{
    return std::make_unique<HidKind>(hid, core);
}
