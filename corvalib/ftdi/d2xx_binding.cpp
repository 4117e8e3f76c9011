/*
 * Loads the D2XX library at run time and routes calls to it through a table of entry points.
 * ftdiBindingAcquire has to come first: it creates the one shared binding, whose constructor opens
 * the library and looks up the names. Each forwarder then passes its enumerator and signature to
 * forward, which fetches the pointer and calls it, or answers 17 when there is none. The
 * forwarders read the binding without a lock, so it has to outlive the calls made through it; the
 * detach action deletes it.
 */
#include "corvalib/ftdi/d2xx_binding.h"

#include "corvalib/frame/library_state.h"
#include "corvalib/frame/resident.h"

#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <new>

namespace corvalib {
namespace {

// The order must match FtdiBinding::EntryPoint, because load() uses one index for both the name
// and the slot. A swapped pair would still bind, but calls would reach the wrong function through
// the wrong signature.
constexpr const char *entryPointNames[FtdiBinding::entryPointCount] = {
    "FT_Open",
    "FT_OpenEx",
    "FT_ListDevices",
    "FT_Close",
    "FT_Read",
    "FT_Write",
    "FT_SetBaudRate",
    "FT_SetDataCharacteristics",
    "FT_ResetDevice",
    "FT_CyclePort",
    "FT_GetModemStatus",
    "FT_SetChars",
    "FT_Purge",
    "FT_SetTimeouts",
    "FT_GetQueueStatus",
    "FT_SetEventNotification",
    "FT_GetStatus",
    "FT_SetLatencyTimer",
    "FT_GetLatencyTimer",
    "FT_SetUSBParameters",
};

// Created by the start calls on the program's thread before any worker exists and never replaced
// until unload, so the workers read it without a lock. The detach step deletes it.
// Built on first use: the load step may initialise the table before this file's static
// initialisers have run.
Resident<std::unique_ptr<FtdiBinding>> &residentBinding()
{
    static Resident<std::unique_ptr<FtdiBinding>> instance;
    return instance;
}
// Serialises creation and deletion of the binding; forward does not take it.
std::mutex g_creation;

// The compiler cannot check that Function fits the enumerator, since the slots are untyped
// pointers; each pair below has to agree. The arguments are passed on by value with the
// forwarder's own parameter types.
template <typename Function, typename... Args>
d2xx::Status forward(FtdiBinding::EntryPoint which, Args... args)
{
    const FtdiBinding *binding = residentBinding()->get();
    const Function function = binding ? binding->entry<Function>(which) : nullptr;
    return function ? function(args...) : d2xx::statusNotSupported;
}

} // namespace

// A failed load does not throw; it shows only in status().
FtdiBinding::FtdiBinding()
{
    status_ = load();
}

FtdiBinding::~FtdiBinding()
{
    unload();
}

// Unloading first lets a repeated call start from empty slots without leaking the earlier module
// handle.
int32_t FtdiBinding::load()
{
    unload();
    // RTLD_NOW makes unresolved symbols fail here instead of at some later call, and RTLD_LOCAL
    // keeps the library's symbols out of the lookup for others.
    module_ = dlopen(::d2xxLibraryName(), RTLD_NOW | RTLD_LOCAL);
    if (!module_)
        return libraryNotFound;
    for (int i = 0; i < entryPointCount; ++i) {
        entries_[i] = dlsym(module_, entryPointNames[i]);
        if (!entries_[i])
            return entryPointMissing;
    }
    return loaded;
}

// Does nothing harmful when no module is open, so load() and the destructor can both call it. The
// slots are cleared as well because their addresses are meaningless once the module is closed.
void FtdiBinding::unload()
{
    entries_.fill(nullptr);
    if (module_)
        dlclose(module_);
    module_ = nullptr;
}

int32_t ftdiBindingAcquire()
{
    std::lock_guard lock(g_creation);
    std::unique_ptr<FtdiBinding> &binding = *residentBinding();
    // A binding whose load failed is kept too, so later calls repeat its answer of 17 without
    // trying dlopen again.
    if (!binding)
        binding.reset(new (std::nothrow) FtdiBinding());
    if (!binding)
        return d2xx::statusOtherError;
    return binding->status() == FtdiBinding::loaded ? 0 : static_cast<int32_t>(d2xx::statusNotSupported);
}

// Workers must have stopped by now: one still inside forward could use the deleted binding or jump
// into the closed library.
void ftdiBindingDestroy()
{
    std::lock_guard lock(g_creation);
    residentBinding()->reset();
}

using namespace d2xx;

Status ftdiOpen(int deviceNumber, Handle *handle)
{
    return forward<FT_Open_t>(FtdiBinding::epOpen, deviceNumber, handle);
}

Status ftdiOpenEx(void *arg1, uint32_t flags, Handle *handle)
{
    return forward<FT_OpenEx_t>(FtdiBinding::epOpenEx, arg1, flags, handle);
}

Status ftdiListDevices(void *arg1, void *arg2, uint32_t flags)
{
    return forward<FT_ListDevices_t>(FtdiBinding::epListDevices, arg1, arg2, flags);
}

Status ftdiClose(Handle handle)
{
    return forward<FT_Close_t>(FtdiBinding::epClose, handle);
}

// When the entry point is unbound the answer is 17 and bytesRead is left untouched, so callers
// should initialise it. The same holds for the other output parameters.
Status ftdiRead(Handle handle, void *buffer, uint32_t count, uint32_t *bytesRead)
{
    return forward<FT_Read_t>(FtdiBinding::epRead, handle, buffer, count, bytesRead);
}

Status ftdiWrite(Handle handle, void *buffer, uint32_t count, uint32_t *bytesWritten)
{
    return forward<FT_Write_t>(FtdiBinding::epWrite, handle, buffer, count, bytesWritten);
}

Status ftdiSetBaudRate(Handle handle, uint32_t baud)
{
    return forward<FT_SetBaudRate_t>(FtdiBinding::epSetBaudRate, handle, baud);
}

Status ftdiSetDataCharacteristics(Handle handle, uint8_t wordLength, uint8_t stopBits, uint8_t parity)
{
    return forward<FT_SetDataCharacteristics_t>(
        FtdiBinding::epSetDataCharacteristics, handle, wordLength, stopBits, parity);
}

Status ftdiResetDevice(Handle handle)
{
    return forward<FT_ResetDevice_t>(FtdiBinding::epResetDevice, handle);
}

Status ftdiCyclePort(Handle handle)
{
    return forward<FT_CyclePort_t>(FtdiBinding::epCyclePort, handle);
}

Status ftdiGetModemStatus(Handle handle, uint32_t *modemStatus)
{
    return forward<FT_GetModemStatus_t>(FtdiBinding::epGetModemStatus, handle, modemStatus);
}

Status ftdiSetChars(
    Handle handle, uint8_t eventChar, uint8_t eventCharEnabled, uint8_t errorChar, uint8_t errorCharEnabled)
{
    return forward<FT_SetChars_t>(
        FtdiBinding::epSetChars, handle, eventChar, eventCharEnabled, errorChar, errorCharEnabled);
}

Status ftdiPurge(Handle handle, uint32_t mask)
{
    return forward<FT_Purge_t>(FtdiBinding::epPurge, handle, mask);
}

Status ftdiSetTimeouts(Handle handle, uint32_t readTimeout, uint32_t writeTimeout)
{
    return forward<FT_SetTimeouts_t>(FtdiBinding::epSetTimeouts, handle, readTimeout, writeTimeout);
}

Status ftdiGetQueueStatus(Handle handle, uint32_t *rxBytes)
{
    return forward<FT_GetQueueStatus_t>(FtdiBinding::epGetQueueStatus, handle, rxBytes);
}

// The D2XX library signals the object behind param later, from its own side, so it must stay alive
// while notification is active.
Status ftdiSetEventNotification(Handle handle, uint32_t mask, void *param)
{
    return forward<FT_SetEventNotification_t>(FtdiBinding::epSetEventNotification, handle, mask, param);
}

Status ftdiGetStatus(Handle handle, uint32_t *rxBytes, uint32_t *txBytes, uint32_t *eventFlags)
{
    return forward<FT_GetStatus_t>(FtdiBinding::epGetStatus, handle, rxBytes, txBytes, eventFlags);
}

Status ftdiSetLatencyTimer(Handle handle, uint8_t latency)
{
    return forward<FT_SetLatencyTimer_t>(FtdiBinding::epSetLatencyTimer, handle, latency);
}

Status ftdiGetLatencyTimer(Handle handle, uint8_t *latency)
{
    return forward<FT_GetLatencyTimer_t>(FtdiBinding::epGetLatencyTimer, handle, latency);
}

Status ftdiSetUSBParameters(Handle handle, uint32_t inTransferSize, uint32_t outTransferSize)
{
    return forward<FT_SetUSBParameters_t>(
        FtdiBinding::epSetUSBParameters, handle, inTransferSize, outTransferSize);
}

// Only registers the deletion; the library itself is loaded by the first ftdiBindingAcquire.
void registerFtdiBinding()
{
    registerDetachAction(DetachStep::releaseBindings, &ftdiBindingDestroy);
}

} // namespace corvalib
