#pragma once

#include "corvalib/hid/hid_api.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tess::test {

using Bytes = std::vector<uint8_t>;

// HID devices that the library finds through the hidapi table while a FakeHidBus is installed:
// each by path and by vendor and product identifier, with a report descriptor, input reports the
// test feeds in and the output reports the library wrote.
class FakeHidBus
{
public:
    struct Device
    {
        std::string path;
        uint16_t vendorId = 0;
        uint16_t productId = 0;
        Bytes descriptor; // empty: the descriptor cannot be read
        bool present = true;
        std::deque<Bytes> inputs;
        std::vector<Bytes> outputs;
        bool holdWrites = false; // a write waits until released, as for a device that does not take it
        int heldWrites = 0;
        int opens = 0;
        int openHandles = 0;
        bool nonblocking = false;
    };

    // Installs the bus as the library's hidapi table; the destructor puts hidapi back.
    FakeHidBus();
    ~FakeHidBus();
    FakeHidBus(const FakeHidBus &) = delete;
    FakeHidBus &operator=(const FakeHidBus &) = delete;

    Device &add(const std::string &path, uint16_t vendorId, uint16_t productId, Bytes descriptor = {});

    void feed(Device &device, Bytes report);
    void unplug(Device &device);
    void plugIn(Device &device);
    void releaseWrites(Device &device);

    // Reads device state under the bus's lock.
    template <class Read> auto inspect(Read &&read)
    {
        std::lock_guard guard(lock);
        return read();
    }

private:
    struct Handle
    {
        Device *device = nullptr;
    };

    static FakeHidBus *installed;
    static hid_device *open(unsigned short vendorId, unsigned short productId, const wchar_t *serialNumber);
    static hid_device *openPath(const char *path);
    static int write(hid_device *handle, const unsigned char *data, size_t length);
    static int readTimeout(hid_device *handle, unsigned char *data, size_t length, int milliseconds);
    static int setNonblocking(hid_device *handle, int nonblocking);
    static void close(hid_device *handle);
    static int getReportDescriptor(hid_device *handle, unsigned char *buffer, size_t size);

    hid_device *openDevice(Device *device);
    static Device &deviceOf(hid_device *handle);

    std::mutex lock;
    std::condition_variable changed;
    std::list<Device> devices;
    std::list<std::unique_ptr<Handle>> handles;
    corvalib::HidApi table;
};

} // namespace tess::test
