#pragma once

// libcorvalib.so loaded the way the program loads it (dlopen from the bin folder), with its D2XX
// binding pointed at a simulated D2XX library of the same folder.

#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"
#include "tests/common/waiting.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tess::test {

struct RxRecord
{
    int16_t channel = 0;
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    uint16_t status = 0;
    std::vector<uint16_t> data;

    std::string text() const; // the data words as characters
    int64_t millisecondsOfDay() const { return ((hour * 60 + minute) * 60 + second) * 1000LL + millisecond; }
};

using RecordPredicate = std::function<bool(const std::vector<RxRecord> &)>;

class LoadedCorvalib
{
public:
    // d2xxLibrary names a file in the bin folder; it becomes TESSALINE_D2XX_LIBRARY. The library is
    // initialised (libInit, libInitHiresTime 0) as the program does at start-up.
    explicit LoadedCorvalib(const std::string &d2xxLibrary = "libftd2xx_sim.so");

    std::optional<RxRecord> read();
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
};

// Records of one queue number, and their data joined.
std::vector<RxRecord> onQueue(const std::vector<RxRecord> &records, int channel);
std::string dataText(const std::vector<RxRecord> &records, int channel);

} // namespace tess::test
