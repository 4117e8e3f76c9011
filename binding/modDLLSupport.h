#pragma once

#include "corvalib/corvalib.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <stdexcept>

// The program's binding of the core library libcorvalib.so: the start-up check of its presence
// and version, the time stamp the library's clock provides, the texts of the serial layer's error
// codes, and every export the program calls.
//
// The library is loaded at the first call of any bound export, from the executable's folder first,
// then by the system's default search. Each export is looked up by name at its first call and
// remembered. A library that cannot be loaded, or that lacks the export, makes that call throw
// CoreLibraryError, which the caller traps. GUI thread.
namespace modDLLSupport {

inline constexpr const char *libraryFileName = "libcorvalib.so";
// 2.4.11; compatible are 2.4.11 to 2.4.255.
inline constexpr int32_t requiredLibraryVersion = 132107;

class CoreLibraryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Empty while the library is present in a compatible version, else the message of the failed check.
extern QString coreLibraryErrorText;
// -1 when the start-up check passed, else 0.
extern int16_t coreLibraryOK;
// The last reading of the library's clock: the time base of every stamp.
extern CorvalibSystemTime hiresTimeStamp;

// The start-up check: loads the library, asks its version, calibrates its clock (whatever the
// version), and sets coreLibraryOK and coreLibraryErrorText. True when a compatible library was
// found. Never throws.
bool initCoreLibrary();

// Reads the library's clock into hiresTimeStamp; true when the clock state is not 0.
bool refreshHiresTime();

// Major 2, minor 4 and build 11 or more; bits 24 to 31 are not looked at.
bool isCompatibleVersion(int32_t version);

// "V" major "." minor "." build, e.g. "V2.4.11" for 132107.
QString formatLibraryVersion(int32_t version);

// The text of a serial-layer result code; -103 asks the library for the saved system error.
QString sioErrorText(int32_t code);

// The folder searched before the default search; the executable's folder unless set. A folder set
// here is the only one searched. Only the first load looks at it (tests point it at libraries of
// their own).
void setLibraryFolder(const QString &folder);

// Unloads the library and forgets every bound export, the folder and the start-up check's
// results, as at program start; the next call of an export loads the library again. Only while
// nothing of the library runs (no channel open): tests use it to start from a fresh library.
void resetBinding();

// Loads the library if need be and returns the address of an export; throws CoreLibraryError.
void *resolveExport(const char *name);

// Counts the loads of the library: a bound export whose address comes from an older count looks
// it up again. Starts at 1, so that nothing counts as bound before the first call.
extern std::atomic<uint32_t> bindingGeneration;

// An export of the library, called like the function corvalib.h declares.
template <class Signature> class BoundExport;

template <class Result, class... Arguments> class BoundExport<Result(Arguments...)>
{
public:
    explicit constexpr BoundExport(const char *name)
        : name(name)
    {
    }

    Result operator()(Arguments... arguments) const
    {
        return reinterpret_cast<Result (*)(Arguments...)>(resolve())(arguments...);
    }

private:
    void *resolve() const
    {
        const uint32_t current = bindingGeneration.load(std::memory_order_acquire);
        if (boundIn.load(std::memory_order_acquire) != current) {
            address.store(resolveExport(name), std::memory_order_relaxed);
            boundIn.store(current, std::memory_order_release);
        }
        return address.load(std::memory_order_relaxed);
    }

    const char *name;
    mutable std::atomic<void *> address { nullptr };
    mutable std::atomic<uint32_t> boundIn { 0 };
};

// The exports the program uses.
inline constinit BoundExport<decltype(::libInit)> libInit { "libInit" };
inline constinit BoundExport<decltype(::libInitHiresTime)> libInitHiresTime { "libInitHiresTime" };
inline constinit BoundExport<decltype(::libGetHiresTime)> libGetHiresTime { "libGetHiresTime" };
inline constinit BoundExport<decltype(::libCalcCRC)> libCalcCRC { "libCalcCRC" };

inline constinit BoundExport<decltype(::libRXQueueStatus)> libRXQueueStatus { "libRXQueueStatus" };
inline constinit BoundExport<decltype(::libRXQueueErase)> libRXQueueErase { "libRXQueueErase" };
inline constinit BoundExport<decltype(::libRXQueueDropped)> libRXQueueDropped { "libRXQueueDropped" };
inline constinit BoundExport<decltype(::libRXQueueForward)> libRXQueueForward { "libRXQueueForward" };
inline constinit BoundExport<decltype(::libRXQueueRead)> libRXQueueRead { "libRXQueueRead" };
inline constinit BoundExport<decltype(::libRXQueueWriteBytes)> libRXQueueWriteBytes {
    "libRXQueueWriteBytes"
};
inline constinit BoundExport<decltype(::libTXQueueStatus)> libTXQueueStatus { "libTXQueueStatus" };
inline constinit BoundExport<decltype(::libTXQueueWrite)> libTXQueueWrite { "libTXQueueWrite" };
inline constinit BoundExport<decltype(::libPortTXBytes)> libPortTXBytes { "libPortTXBytes" };

inline constinit BoundExport<decltype(::libInitQueueing)> libInitQueueing { "libInitQueueing" };
inline constinit BoundExport<decltype(::libInitFTDIMonitor)> libInitFTDIMonitor { "libInitFTDIMonitor" };
inline constinit BoundExport<decltype(::libCloseFTDIMonitor)> libCloseFTDIMonitor { "libCloseFTDIMonitor" };
inline constinit BoundExport<decltype(::libInitKestroMonitor)> libInitKestroMonitor {
    "libInitKestroMonitor"
};
inline constinit BoundExport<decltype(::libCloseKestroMonitor)> libCloseKestroMonitor {
    "libCloseKestroMonitor"
};
inline constinit BoundExport<decltype(::libInitPipeClient)> libInitPipeClient { "libInitPipeClient" };
inline constinit BoundExport<decltype(::libClosePipeClient)> libClosePipeClient { "libClosePipeClient" };
inline constinit BoundExport<decltype(::libInitHidDevice)> libInitHidDevice { "libInitHidDevice" };
inline constinit BoundExport<decltype(::libCloseHidDevice)> libCloseHidDevice { "libCloseHidDevice" };

inline constinit BoundExport<decltype(::SioResetExt)> SioResetExt { "SioResetExt" };
inline constinit BoundExport<decltype(::SioParmsExt)> SioParmsExt { "SioParmsExt" };
inline constinit BoundExport<decltype(::SioBaud)> SioBaud { "SioBaud" };
inline constinit BoundExport<decltype(::SioDone)> SioDone { "SioDone" };
inline constinit BoundExport<decltype(::SioDTR)> SioDTR { "SioDTR" };
inline constinit BoundExport<decltype(::SioRTS)> SioRTS { "SioRTS" };
inline constinit BoundExport<decltype(::SioBrkSig)> SioBrkSig { "SioBrkSig" };
inline constinit BoundExport<decltype(::SioCTS)> SioCTS { "SioCTS" };
inline constinit BoundExport<decltype(::SioDSR)> SioDSR { "SioDSR" };
inline constinit BoundExport<decltype(::SioRI)> SioRI { "SioRI" };
inline constinit BoundExport<decltype(::SioDCD)> SioDCD { "SioDCD" };
inline constinit BoundExport<decltype(::SioRxQue)> SioRxQue { "SioRxQue" };
inline constinit BoundExport<decltype(::SioGets)> SioGets { "SioGets" };
inline constinit BoundExport<decltype(::SioWinError)> SioWinError { "SioWinError" };

} // namespace modDLLSupport
