#pragma once

// USB HID channels: a HID device spoken to through its input and output reports as if it were a
// byte stream, found by vendor and product identifier or by its hidraw path. One worker per
// channel; it reopens a device that went away.

#include "corvalib/frame/worker_thread.h"
#include "corvalib/hid/hid_api.h"
#include "corvalib/hid/hid_report_descriptor.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace corvalib {

inline constexpr int hidDeviceChannelCount = 11;

// mode value that passes input reports without their identifier and trailing zero bytes; any
// other value passes every byte read.
inline constexpr int32_t hidReportMode = 1;

// One record per channel 0 to 10. Init and close of a channel come from the program's one thread.
// While a worker runs, only it touches device, path and layout; workerAlive stays set until the
// worker has let go of the record, even when a close gave up waiting for it.
struct HidDeviceRecord
{
    int16_t channel = -1;
    hid_device *device = nullptr;
    std::string path; // empty: none given
    uint16_t vendorId = 0; // with productId, 0 opens by path
    uint16_t productId = 0;
    int32_t reportSize = 65; // payload bytes per output report
    int32_t mode = 0;
    uint8_t reportId = 0;
    std::optional<HidReportLayout> layout; // of the open device; none when its descriptor is unknown
    WorkerThread thread; // holds the stop flag and the pauses a stop cuts short
    std::atomic<bool> workerAlive { false };
};

HidDeviceRecord &hidDeviceRecord(int channel);

// Closes the record's device if one is open, then opens the first device with its vendor and
// product identifiers when both are set, else its path when one is stored, and reads the
// device's report layout. Afterwards record.device is the device, or nullptr.
void hidDeviceOpen(HidDeviceRecord &record);

// Closes the record's device if one is open.
void hidDeviceClose(HidDeviceRecord &record);

// Program's thread. Opens the device and starts the channel's worker. A reportSize of 0 is taken
// from the device's output reports. 0 started; -1 bad channel, a worker still running on the
// channel, or no thread; -2 no device opened.
int32_t initHidDevice(int32_t channel, int32_t priority, int32_t reportId, int32_t reportSize, int32_t mode,
    int32_t vendorId, int32_t productId, const char *path);

// Program's thread. Stops the channel's worker (up to 5000 ms) and closes its device. 0 when the
// worker ended in time; 1 when it did not (it closes the device itself when it ends), none was
// running, or the channel is outside 0 to 10.
int32_t closeHidDevice(int32_t channel);

// Joins the HID devices to the library frame: their table and their stop at unload. Called once
// by registerLibraryModules.
void registerHidDevices();

} // namespace corvalib
