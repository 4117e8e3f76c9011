#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/hid/hid_device.h"

// Caller's thread. Opens a USB HID device, by vendorId and productId when both are non-zero, else
// by its hidraw path (/dev/hidrawN), and starts the channel's worker. Each transmit entry of
// channel (0 to 10) goes out as output reports of reportSize payload bytes (0: the device's own
// output report size), each led by reportId (255: the leading bytes of the entry give it) and the
// last padded with zeros; each input report becomes one receive entry, in mode 1 without its
// report identifier and trailing zero bytes. A lost device is reported as a channel-lost entry and
// reopened every 200 ms. 0 started; -1 bad channel, a worker still running on the channel, or no
// thread; -2 no device opened.
extern "C" int32_t libInitHidDevice(int32_t channel, int32_t priority, int32_t reportId, int32_t reportSize,
    int32_t mode, int32_t vendorId, int32_t productId, const char *path)
{
    return corvalib::guardedExport(-1, [&] {
        return corvalib::initHidDevice(
            channel, priority, reportId, reportSize, mode, vendorId, productId, path);
    });
}

// Caller's thread. Stops the channel's worker, waiting up to 5000 ms, and closes its device; the
// channel's transmit queue is erased. 0 when the worker ended in time; 1 when it did not (it is
// left to end on its own), none was running, or the channel is outside 0 to 10.
extern "C" int32_t libCloseHidDevice(int32_t channel)
{
    return corvalib::guardedExport(1, [&] { return corvalib::closeHidDevice(channel); });
}
