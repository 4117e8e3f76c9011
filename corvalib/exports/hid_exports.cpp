/*
 * Opens and closes USB HID channels by handing the calls to the device layer through
 * guardedExport.
 */
#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/hid/hid_device.h"

extern "C" int32_t libInitHidDevice(int32_t channel, int32_t priority, int32_t reportId, int32_t reportSize,
    int32_t mode, int32_t vendorId, int32_t productId, const char *path)
{
    // The fallback is negative like the start errors, so a caller that tests for 0 sees the
    // failure.
    return corvalib::guardedExport(-1, [&] {
        return corvalib::initHidDevice(
            channel, priority, reportId, reportSize, mode, vendorId, productId, path);
    });
}

extern "C" int32_t libCloseHidDevice(int32_t channel)
{
    return corvalib::guardedExport(1, [&] { return corvalib::closeHidDevice(channel); });
}
