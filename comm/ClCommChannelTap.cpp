/*
 * Opens and closes the FTDI monitors behind TAP and WTP channels. On open, the parameter text is
 * read into line settings, and these go with the queue numbers to the library, whose nonzero
 * result becomes an error text. A TAP is started with its port number and one queue, while a WTP
 * port is one side of a device that is started with two queues.
 */
#include "binding/modDLLSupport.h"
#include "comm/ChannelLineParameters.h"
#include "comm/ClCommChannelKind.h"
#include "comm/ClCommChannelRuntimeError.h"
#include "comm/DeviceChannels.h"
#include "comm/modFTDISupport.h"
#include "platform/ProgramInfo.h"
#include "project/settings/ProgramSettings.h"

#include <algorithm>
#include <limits>

namespace DeviceChannels {

// Fields count only when the text is long enough to hold them; otherwise the defaults of
// TapLineSettings stand. An empty result means that the signal level does not fit 16 bits, which
// open() reports as an overflow.
std::optional<TapLineSettings> readTapLineSettings(const QString &params, bool isWtp)
{
    const ChannelLineParameters line = ChannelSettingsString::readLineParameters(params);
    TapLineSettings settings;
    settings.baudRate = line.baudRate;
    if (line.fieldCount >= 4) {
        settings.parity = line.parity;
        settings.dataBits = line.dataBits;
        settings.stopBits = line.stopBits;
    }
    // A replacement character outside 0 to 255 is ignored rather than refused, so the narrowing
    // cast cannot change its value.
    const std::optional<int64_t> replacement = line.replacementCharacter;
    if (line.fieldCount >= 6 && replacement && *replacement >= 0 && *replacement <= 255)
        settings.replacementCharacter = static_cast<uint8_t>(*replacement);
    if (isWtp && line.fieldCount >= 7 && line.signalLevel) {
        const int64_t level = *line.signalLevel;
        // The range check comes before the clamp, so 5 becomes 2 and -3 becomes 0, but 40000 is
        // refused instead of being clamped.
        if (level < std::numeric_limits<int16_t>::min() || level > std::numeric_limits<int16_t>::max())
            return std::nullopt;
        settings.signalLevel = static_cast<int16_t>(std::clamp<int64_t>(level, 0, 2));
    }
    return settings;
}

// Gives the same start values whichever side opens. Port 7 with queue 3 and port 6 with queue 4
// both yield device 3 with queues 3 and 4. This needs the two sides to hold queues of one pair, an
// odd number and the next even one.
AccessoryStart accessoryStart(int16_t portNumber, int16_t queueNumber)
{
    const int32_t partner = queueNumber % 2 != 0 ? queueNumber + 1 : queueNumber - 1;
    const bool dteSide = portNumber % 2 == 0;
    return { portNumber / 2, dteSide ? partner : queueNumber, dteSide ? queueNumber : partner };
}

QString tapStartFailureText(bool isWtp, int32_t result)
{
    const QString name = isWtp ? QStringLiteral("WTP") : QStringLiteral("TAP");
    switch (result) {
    case -2:
        return name + QStringLiteral(" device drivers (FTDI) not installed. Please see 'Download' on ")
            + QLatin1String(ProgramInfo::productWebAddress);
    case 1:
        return name + QStringLiteral(" device error #1 - Device not ready / already busy");
    case 2:
        return name + QStringLiteral(" device error #2 - Device not found");
    default:
        break;
    }
    // Positive results other than 1 and 2 are FTDI status codes, which get their text from the
    // FTDI layer.
    if (result > 0) {
        return name + QStringLiteral(" (FTDI device) error #") + QString::number(result)
            + QStringLiteral(" - ") + modFTDISupport::ftStatusText(result);
    }
    // Negative results are shown without their sign, -5 as "#5"; widening to 64 bits first keeps
    // the negation defined for the smallest 32-bit value.
    return name + QStringLiteral(" internal error #") + QString::number(-int64_t(result))
        + QStringLiteral(" - Please contact the Tessaline support");
}

} // namespace DeviceChannels

namespace {

using namespace DeviceChannels;

// An FTDI monitoring tap (TAP) or one side of the tap accessory (WTP): listen only.
class TapKind final : public ChannelKind
{
public:
    TapKind(const DevicePortSettings &port, ChannelCore &core)
        : port(port)
        , core(core)
        , isWtp(port.kind == ChannelType::Wtp)
    {
    }

    bool open() override
    {
        // The monitor is started with a queue number, so without one the open fails before the
        // library is called, and no error text is set here.
        if (core.queueNumber <= 0)
            return false;
        const std::optional<TapLineSettings> line = readTapLineSettings(port.params, isWtp);
        if (!line) {
            const ChannelRuntimeError error = ChannelRuntimeError::overflow();
            core.setLastError(error.formatted(), error.number);
            return false;
        }
        const int32_t result = isWtp ? startAccessory(*line) : startTap(*line);
        if (result != 0)
            core.lastErrorText = tapStartFailureText(isWtp, result);
        return result == 0;
    }

    // Closing either side of an accessory stops it for both; the other side's close then finds
    // nothing running and succeeds.
    bool close() override
    {
        // An accessory is stopped by its device number, the same half of the port number that
        // started it, a TAP by its queue number.
        const int32_t result = isWtp ? modDLLSupport::libCloseKestroMonitor(port.portNumber / 2)
                                     : modDLLSupport::libCloseFTDIMonitor(core.queueNumber);
        return result >= 0;
    }

    bool transmit(std::span<const SequenceElement>) override { return false; }
    bool readyForTransmission() override { return false; }

private:
    int32_t startTap(const TapLineSettings &line) const
    {
        // The library takes the stop bits before the data bits, here and in startAccessory.
        return modDLLSupport::libInitFTDIMonitor(port.portNumber, core.queueNumber, workerPriority,
            line.baudRate, line.parity, line.stopBits, line.dataBits, line.replacementCharacter);
    }

    int32_t startAccessory(const TapLineSettings &line) const
    {
        const AccessoryStart start = accessoryStart(port.portNumber, core.queueNumber);
        return modDLLSupport::libInitKestroMonitor(start.deviceNumber, start.dceQueue, start.dteQueue,
            workerPriority, line.baudRate, line.parity, line.stopBits, line.dataBits,
            line.replacementCharacter, line.signalLevel, ProgramSettings::tapKestroTimeMode);
    }

    DevicePortSettings port;
    ChannelCore &core;
    bool isWtp;
};

} // namespace

std::unique_ptr<ChannelKind> makeTapKind(const DevicePortSettings &port, ChannelCore &core)
{
    return std::make_unique<TapKind>(port, core);
}
