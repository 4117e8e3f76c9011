// A USB HID device for the test build of libcorvalib.so: the library's hidapi table is replaced by
// one that serves this fake, which the test drives through the fakeHid* exports.
#include "corvalib/corvalib.h"
#include "corvalib/hid_api.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Report = std::vector<uint8_t>;

struct FakeHid
{
    std::mutex lock;
    std::condition_variable changed;
    bool plugged = false;
    unsigned short vendorId = 0;
    unsigned short productId = 0;
    std::string path;
    int opens = 0;
    std::deque<Report> input;
    std::deque<Report> output;
};

FakeHid &fake()
{
    static FakeHid device;
    return device;
}

hid_device *handle()
{
    return reinterpret_cast<hid_device *>(&fake());
}

hid_device *openByIdentifiers(unsigned short vendorId, unsigned short productId, const wchar_t *)
{
    FakeHid &f = fake();
    std::lock_guard guard(f.lock);
    if (!f.plugged || vendorId != f.vendorId || productId != f.productId)
        return nullptr;
    ++f.opens;
    return handle();
}

hid_device *openByPath(const char *path)
{
    FakeHid &f = fake();
    std::lock_guard guard(f.lock);
    if (!f.plugged || f.path != path)
        return nullptr;
    ++f.opens;
    return handle();
}

int writeReport(hid_device *, const unsigned char *data, size_t length)
{
    FakeHid &f = fake();
    std::lock_guard guard(f.lock);
    if (!f.plugged)
        return -1;
    f.output.emplace_back(data, data + length);
    return static_cast<int>(length);
}

int readTimeout(hid_device *, unsigned char *data, size_t length, int milliseconds)
{
    FakeHid &f = fake();
    std::unique_lock guard(f.lock);
    f.changed.wait_for(
        guard, std::chrono::milliseconds(milliseconds), [&] { return !f.plugged || !f.input.empty(); });
    if (!f.plugged)
        return -1;
    if (f.input.empty())
        return 0;
    const Report report = f.input.front();
    f.input.pop_front();
    const std::size_t n = std::min(length, report.size());
    std::memcpy(data, report.data(), n);
    return static_cast<int>(n);
}

int setNonblocking(hid_device *, int)
{
    return 0;
}

void closeDevice(hid_device *) { }

// The fake has no descriptor: report sizes come from the channel's settings.
int reportDescriptor(hid_device *, unsigned char *, size_t)
{
    return -1;
}

const corvalib::HidApi fakeApi { &openByIdentifiers, &openByPath, &writeReport, &readTimeout, &setNonblocking,
    &closeDevice, &reportDescriptor };

} // namespace

extern "C" {

// Plugs the fake in under these identifiers and path, and puts it in place of hidapi.
CORVALIB_EXPORT void fakeHidInstall(int32_t vendorId, int32_t productId, const char *path)
{
    FakeHid &f = fake();
    {
        std::lock_guard guard(f.lock);
        f.vendorId = static_cast<unsigned short>(vendorId);
        f.productId = static_cast<unsigned short>(productId);
        f.path = path;
        f.plugged = true;
    }
    corvalib::useHidApi(&fakeApi);
}

// Unplugged, every call on an open handle fails and no open finds the device.
CORVALIB_EXPORT void fakeHidSetPlugged(int32_t plugged)
{
    FakeHid &f = fake();
    std::lock_guard guard(f.lock);
    f.plugged = plugged != 0;
    f.changed.notify_all();
}

CORVALIB_EXPORT void fakeHidSendInput(const uint8_t *report, int32_t length)
{
    FakeHid &f = fake();
    std::lock_guard guard(f.lock);
    f.input.emplace_back(report, report + length);
    f.changed.notify_all();
}

// Copies the oldest output report the device got into buffer and returns its length; -1 for none.
CORVALIB_EXPORT int32_t fakeHidTakeOutput(uint8_t *buffer, int32_t size)
{
    FakeHid &f = fake();
    std::lock_guard guard(f.lock);
    if (f.output.empty())
        return -1;
    const Report report = f.output.front();
    f.output.pop_front();
    std::memcpy(buffer, report.data(), std::min(report.size(), static_cast<std::size_t>(size)));
    return static_cast<int32_t>(report.size());
}

CORVALIB_EXPORT int32_t fakeHidOpens()
{
    FakeHid &f = fake();
    std::lock_guard guard(f.lock);
    return f.opens;
}
}
