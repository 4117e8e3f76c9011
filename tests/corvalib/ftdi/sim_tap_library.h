#pragma once

// libcorvalib.so loaded the way the program loads it (dlopen from the bin folder), with its D2XX
// binding pointed at a simulated D2XX library of the same folder.

#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"
#include "tests/common/rx_records.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tess::test {

class SimTapLibrary
{
public:
    // d2xxLibrary names a file in the bin folder; it becomes TESSALINE_D2XX_LIBRARY. The library is
    // initialised (libInit, libInitHiresTime 0) as the program does at start-up.
    explicit SimTapLibrary(const std::string &d2xxLibrary = "libftd2xx_sim.so");

    std::optional<RxRecord> read();
    // Removes every record waiting in the receive queue, and the count of words that dropped.
    void discardRecords();
    // Reads records into `records` until `done` holds for them or the limit passes; false then.
    bool collectUntil(std::vector<RxRecord> &records, const RecordPredicate &done,
        std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    // Declared before the exports, which are bound from it in declaration order.
    std::unique_ptr<CorvalibLibrary> library;

public:
    decltype(&::libInitFTDIMonitor) initFtdiMonitor = CORVALIB_REQUIRED(*library, libInitFTDIMonitor);
    decltype(&::libCloseFTDIMonitor) closeFtdiMonitor = CORVALIB_REQUIRED(*library, libCloseFTDIMonitor);
    decltype(&::libInitKestroMonitor) initKestroMonitor = CORVALIB_REQUIRED(*library, libInitKestroMonitor);
    decltype(&::libCloseKestroMonitor) closeKestroMonitor
        = CORVALIB_REQUIRED(*library, libCloseKestroMonitor);
    decltype(&::libInitHiresTime) initHiresTime = CORVALIB_REQUIRED(*library, libInitHiresTime);
    decltype(&::libGetHiresTime) getHiresTime = CORVALIB_REQUIRED(*library, libGetHiresTime);

private:
    decltype(&::libRXQueueRead) rxQueueRead = CORVALIB_REQUIRED(*library, libRXQueueRead);
    decltype(&::libRXQueueErase) rxQueueErase = CORVALIB_REQUIRED(*library, libRXQueueErase);
    decltype(&::libRXQueueDropped) rxQueueDropped = CORVALIB_REQUIRED(*library, libRXQueueDropped);
};

} // namespace tess::test
