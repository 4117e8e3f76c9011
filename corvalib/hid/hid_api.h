#pragma once

#include <hidapi/hidapi.h>

#include <cstddef>

// The hidapi calls of the HID channel, as a table that tests replace with a fake device. The
// members keep hidapi's signatures and results (bytes written or read, -1 for an error).
namespace corvalib {

struct HidApi
{
    hid_device *(*open)(unsigned short vendorId, unsigned short productId, const wchar_t *serialNumber);
    hid_device *(*openPath)(const char *path);
    int (*write)(hid_device *device, const unsigned char *data, size_t length);
    int (*readTimeout)(hid_device *device, unsigned char *data, size_t length, int milliseconds);
    int (*setNonblocking)(hid_device *device, int nonblocking);
    void (*close)(hid_device *device);
    // Copies the device's report descriptor into buffer; its length, or -1 when it cannot be read.
    int (*getReportDescriptor)(hid_device *device, unsigned char *buffer, size_t size);
};

// The table in use: hidapi (hidraw), unless a test put its own in place.
const HidApi &hidApi();

// Puts api in place of hidapi, or hidapi back for nullptr. Call it while no HID worker runs; the
// table must outlive every use.
void useHidApi(const HidApi *api);

// Makes the release of hidapi a detach action. Called once by registerLibraryModules.
void registerHidapi();

} // namespace corvalib
