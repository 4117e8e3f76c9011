#pragma once

// The D2XX library, loaded by name on the first tap or accessory start and kept until the library
// is unloaded. Every D2XX call of the library goes through the forwarders below, which answer
// statusNotSupported (17) without calling when the entry point could not be bound.

#include "corvalib/ftdi/d2xx_api.h"
#include "platform/posix/D2xxLibraryName.h"

#include <array>
#include <cstdint>

namespace corvalib {

class FtdiBinding
{
public:
    enum EntryPoint {
        epOpen,
        epOpenEx,
        epListDevices,
        epClose,
        epRead,
        epWrite,
        epSetBaudRate,
        epSetDataCharacteristics,
        epResetDevice,
        epCyclePort,
        epGetModemStatus,
        epSetChars,
        epPurge,
        epSetTimeouts,
        epGetQueueStatus,
        epSetEventNotification,
        epGetStatus,
        epSetLatencyTimer,
        epGetLatencyTimer,
        epSetUSBParameters,
        entryPointCount
    };

    enum LoadStatus : int32_t { loaded = 0, entryPointMissing = 1, libraryNotFound = 2 };

    // Loads the D2XX library and keeps the result as the status.
    FtdiBinding();
    ~FtdiBinding();
    FtdiBinding(const FtdiBinding &) = delete;
    FtdiBinding &operator=(const FtdiBinding &) = delete;

    // Binds the entry points in load order, stopping at the first one missing (the module stays
    // loaded, the later entry points stay unset).
    int32_t load();
    void unload();
    int32_t status() const { return status_; }

    template <typename Function> Function entry(EntryPoint which) const
    {
        return reinterpret_cast<Function>(entries_[which]);
    }

private:
    void *module_ = nullptr;
    int32_t status_ = libraryNotFound;
    std::array<void *, entryPointCount> entries_ {};
};

// Creates the binding on first use and answers 0 when it is usable, 17 when its load failed
// (tried once per library lifetime) and 18 when it cannot be created. Called from the start calls.
int32_t ftdiBindingAcquire();
// Deletes the binding and frees the D2XX library; at library unload.
void ftdiBindingDestroy();
// Makes ftdiBindingDestroy a detach action. Called once by registerLibraryModules.
void registerFtdiBinding();

d2xx::Status ftdiOpen(int deviceNumber, d2xx::Handle *handle);
d2xx::Status ftdiOpenEx(void *arg1, uint32_t flags, d2xx::Handle *handle);
d2xx::Status ftdiListDevices(void *arg1, void *arg2, uint32_t flags);
d2xx::Status ftdiClose(d2xx::Handle handle);
d2xx::Status ftdiRead(d2xx::Handle handle, void *buffer, uint32_t count, uint32_t *bytesRead);
d2xx::Status ftdiWrite(d2xx::Handle handle, void *buffer, uint32_t count, uint32_t *bytesWritten);
d2xx::Status ftdiSetBaudRate(d2xx::Handle handle, uint32_t baud);
d2xx::Status ftdiSetDataCharacteristics(
    d2xx::Handle handle, uint8_t wordLength, uint8_t stopBits, uint8_t parity);
d2xx::Status ftdiResetDevice(d2xx::Handle handle);
d2xx::Status ftdiCyclePort(d2xx::Handle handle);
d2xx::Status ftdiGetModemStatus(d2xx::Handle handle, uint32_t *modemStatus);
d2xx::Status ftdiSetChars(d2xx::Handle handle, uint8_t eventChar, uint8_t eventCharEnabled, uint8_t errorChar,
    uint8_t errorCharEnabled);
d2xx::Status ftdiPurge(d2xx::Handle handle, uint32_t mask);
d2xx::Status ftdiSetTimeouts(d2xx::Handle handle, uint32_t readTimeout, uint32_t writeTimeout);
d2xx::Status ftdiGetQueueStatus(d2xx::Handle handle, uint32_t *rxBytes);
d2xx::Status ftdiSetEventNotification(d2xx::Handle handle, uint32_t mask, void *param);
d2xx::Status ftdiGetStatus(d2xx::Handle handle, uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventFlags);
d2xx::Status ftdiSetLatencyTimer(d2xx::Handle handle, uint8_t latency);
d2xx::Status ftdiGetLatencyTimer(d2xx::Handle handle, uint8_t *latency);
d2xx::Status ftdiSetUSBParameters(d2xx::Handle handle, uint32_t inTransferSize, uint32_t outTransferSize);

} // namespace corvalib
