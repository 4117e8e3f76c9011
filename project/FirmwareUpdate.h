#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The firmware update of the tap accessory through its outside update tool, which the program
// starts and waits for; of the tool it uses nothing but whether it started and how long it ran.
// GUI thread only.
namespace FirmwareUpdate {

// A monotonic clock in milliseconds: the wall clock's jumps and midnight do not move it.
using Clock = std::function<int64_t()>;
Clock steadyClock();

inline constexpr int32_t timeoutMs = 600000; // the tool is ended after 10 minutes
inline constexpr int64_t minimumRunMs = 2000; // a shorter run did not update anything

// The tool: the setting "FirmwareUpdateTool" of section "Expert" (never written by the program),
// by default "WendelTap_V26" in the program's folder. Only an absolute path is ever started.
QString toolPath();

// Starts the tool directly (no shell, no arguments) in the program's folder and waits for it up
// to timeoutMs, with the thread's events processed meanwhile so that the windows stay painted.
// A start that fails, a run ended at the limit or one shorter than minimumRunMs (measured by
// clock) is reported in an error box; the tool's exit code is not looked at. True when no
// error was reported.
bool updateFirmware(const QString &tool, const Clock &clock = steadyClock(), int32_t limitMs = timeoutMs);

} // namespace FirmwareUpdate
