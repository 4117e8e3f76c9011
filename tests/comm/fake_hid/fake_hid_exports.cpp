// The fake HID bus inside the test build of libcorvalib.so, driven by the test through the fakeHid*
// exports: one device, installed in place of hidapi.
#include "corvalib/corvalib.h"
#include "tests/common/fake_hid_device.h"

#include <algorithm>
#include <cstring>

using tess::test::FakeHidBus;

namespace {

FakeHidBus &bus()
{
    static FakeHidBus installed;
    return installed;
}

FakeHidBus::Device *device = nullptr;

} // namespace

extern "C" {

// Plugs the fake in under these identifiers and path, and puts it in place of hidapi. The fake has
// no descriptor: report sizes come from the channel's settings.
CORVALIB_EXPORT void fakeHidInstall(int32_t vendorId, int32_t productId, const char *path)
{
    device = &bus().add(path, static_cast<uint16_t>(vendorId), static_cast<uint16_t>(productId));
}

// Unplugged, every call on an open handle fails and no open finds the device.
CORVALIB_EXPORT void fakeHidSetPlugged(int32_t plugged)
{
    if (plugged != 0)
        bus().plugIn(*device);
    else
        bus().unplug(*device);
}

CORVALIB_EXPORT void fakeHidSendInput(const uint8_t *report, int32_t length)
{
    bus().feed(*device, tess::test::Bytes(report, report + length));
}

// Copies the oldest output report the device got into buffer and returns its length; -1 for none.
CORVALIB_EXPORT int32_t fakeHidTakeOutput(uint8_t *buffer, int32_t size)
{
    return bus().inspect([&] {
        if (device->outputs.empty())
            return -1;
        const tess::test::Bytes report = std::move(device->outputs.front());
        device->outputs.erase(device->outputs.begin());
        std::memcpy(buffer, report.data(), std::min(report.size(), static_cast<std::size_t>(size)));
        return static_cast<int32_t>(report.size());
    });
}

CORVALIB_EXPORT int32_t fakeHidOpens()
{
    return bus().inspect([] { return device->opens; });
}
}
