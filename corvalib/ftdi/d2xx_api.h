#pragma once

// The D2XX library's calling interface as this library uses it: handle and status types, the status
// numbers it answers, the event object it signals, and the signature of each entry point. The D2XX
// library is never linked; it is loaded at run time (d2xx_binding.h).

#include <cstdint>
#include <pthread.h>

namespace corvalib::d2xx {

using Handle = void *;
using Status = uint32_t;

enum StatusCode : Status {
    statusOk = 0,
    statusInvalidHandle = 1,
    statusDeviceNotFound = 2,
    statusDeviceNotOpened = 3,
    statusIoError = 4,
    statusInvalidParameter = 6,
    statusNotSupported = 17,
    statusOtherError = 18,
};

// Purge masks, event-notification masks and FT_ListDevices flags.
constexpr uint32_t purgeRx = 1;
constexpr uint32_t purgeTx = 2;
constexpr uint32_t eventRxChar = 1;
constexpr uint32_t eventModemStatus = 2;
constexpr uint32_t eventLineStatus = 4;
constexpr uint32_t listNumberOnly = 0x80000000u;
constexpr uint32_t listByIndex = 0x40000000u;
constexpr uint32_t openBySerialNumber = 1;
constexpr uint32_t openByDescription = 2;

// The notification object that FT_SetEventNotification takes on Linux: the D2XX library signals
// the condition variable while holding the mutex whenever a notified event occurs.
struct EventHandle
{
    pthread_cond_t condition;
    pthread_mutex_t mutex;
    int value;
};

extern "C" {
using FT_Open_t = Status (*)(int deviceNumber, Handle *handle);
using FT_OpenEx_t = Status (*)(void *arg1, uint32_t flags, Handle *handle);
using FT_ListDevices_t = Status (*)(void *arg1, void *arg2, uint32_t flags);
using FT_Close_t = Status (*)(Handle handle);
using FT_Read_t = Status (*)(Handle handle, void *buffer, uint32_t count, uint32_t *bytesRead);
using FT_Write_t = Status (*)(Handle handle, void *buffer, uint32_t count, uint32_t *bytesWritten);
using FT_SetBaudRate_t = Status (*)(Handle handle, uint32_t baud);
using FT_SetDataCharacteristics_t
    = Status (*)(Handle handle, uint8_t wordLength, uint8_t stopBits, uint8_t parity);
using FT_ResetDevice_t = Status (*)(Handle handle);
using FT_CyclePort_t = Status (*)(Handle handle);
using FT_GetModemStatus_t = Status (*)(Handle handle, uint32_t *modemStatus);
using FT_SetChars_t = Status (*)(
    Handle handle, uint8_t eventChar, uint8_t eventCharEnabled, uint8_t errorChar, uint8_t errorCharEnabled);
using FT_Purge_t = Status (*)(Handle handle, uint32_t mask);
using FT_SetTimeouts_t = Status (*)(Handle handle, uint32_t readTimeout, uint32_t writeTimeout);
using FT_GetQueueStatus_t = Status (*)(Handle handle, uint32_t *rxBytes);
using FT_SetEventNotification_t = Status (*)(Handle handle, uint32_t mask, void *param);
using FT_GetStatus_t = Status (*)(Handle handle, uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventFlags);
using FT_SetLatencyTimer_t = Status (*)(Handle handle, uint8_t latency);
using FT_GetLatencyTimer_t = Status (*)(Handle handle, uint8_t *latency);
using FT_SetUSBParameters_t = Status (*)(Handle handle, uint32_t inTransferSize, uint32_t outTransferSize);
}

} // namespace corvalib::d2xx
