#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// What the tap, accessory, pipe and HID channels derive from their settings before they start
// their library worker.
namespace DeviceChannels {

// The priority argument of every worker start.
inline constexpr int32_t workerPriority = 14;

// The monitored line of a TAP or WTP port.
struct TapLineSettings
{
    int32_t baudRate = 9600;
    int32_t parity = 0;
    int32_t dataBits = 8;
    int32_t stopBits = 0;
    uint8_t replacementCharacter = 63;
    int16_t signalLevel = 0; // WTP only: 0 to 2
};

// Reads the line parameters text of a tap port; flow control is ignored, an unreadable number
// keeps its default. Nothing when the WTP signal level does not fit 16 bits.
std::optional<TapLineSettings> readTapLineSettings(const QString &params, bool isWtp);

// The accessory that serves WTP portNumber, and the queues of its two sides: the channel's own
// queue on its port's side (DTE for an even port, DCE for an odd one), the partner queue (one up
// from an odd queue, one down from an even one) on the other.
struct AccessoryStart
{
    int32_t deviceNumber = 0;
    int32_t dceQueue = 0;
    int32_t dteQueue = 0;
};
AccessoryStart accessoryStart(int16_t portNumber, int16_t queueNumber);

// The last error text of a tap or accessory start that returned result (not 0).
QString tapStartFailureText(bool isWtp, int32_t result);

// The library workers whose starts give a CorvalibStartResult.
enum class StartedWorker { pipe, hid };

// The last error text of a pipe or HID start that returned result (a CorvalibStartResult, not 0):
// each cause its own; empty for a pipe or device that cannot be opened, which the channel's
// status already says, and for a result the worker never gives.
QString startFailureText(StartedWorker worker, int32_t result);

} // namespace DeviceChannels
