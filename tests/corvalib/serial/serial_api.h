#pragma once

#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace tess::test {

// The exports the serial tests use, bound from the built library as the program binds them.
struct SerialApi
{
    CorvalibLibrary library;
    decltype(&::SioResetExt) SioResetExt = CORVALIB_BOUND(library, SioResetExt);
    decltype(&::SioParmsExt) SioParmsExt = CORVALIB_BOUND(library, SioParmsExt);
    decltype(&::SioBaud) SioBaud = CORVALIB_BOUND(library, SioBaud);
    decltype(&::SioDone) SioDone = CORVALIB_BOUND(library, SioDone);
    decltype(&::SioDTR) SioDTR = CORVALIB_BOUND(library, SioDTR);
    decltype(&::SioRTS) SioRTS = CORVALIB_BOUND(library, SioRTS);
    decltype(&::SioBrkSig) SioBrkSig = CORVALIB_BOUND(library, SioBrkSig);
    decltype(&::SioCTS) SioCTS = CORVALIB_BOUND(library, SioCTS);
    decltype(&::SioTxClear) SioTxClear = CORVALIB_BOUND(library, SioTxClear);
    decltype(&::SioRxClear) SioRxClear = CORVALIB_BOUND(library, SioRxClear);
    decltype(&::SioTxQue) SioTxQue = CORVALIB_BOUND(library, SioTxQue);
    decltype(&::SioRxQue) SioRxQue = CORVALIB_BOUND(library, SioRxQue);
    decltype(&::SioStatus) SioStatus = CORVALIB_BOUND(library, SioStatus);
    decltype(&::SioPutc) SioPutc = CORVALIB_BOUND(library, SioPutc);
    decltype(&::SioPuts) SioPuts = CORVALIB_BOUND(library, SioPuts);
    decltype(&::SioGetc) SioGetc = CORVALIB_BOUND(library, SioGetc);
    decltype(&::SioGets) SioGets = CORVALIB_BOUND(library, SioGets);
    decltype(&::SioUnGetc) SioUnGetc = CORVALIB_BOUND(library, SioUnGetc);
    decltype(&::SioWinError) SioWinError = CORVALIB_BOUND(library, SioWinError);
    decltype(&::SioDebug) SioDebug = CORVALIB_BOUND(library, SioDebug);
    decltype(&::libInit) libInit = CORVALIB_BOUND(library, libInit);
    decltype(&::libInitHiresTime) libInitHiresTime = CORVALIB_BOUND(library, libInitHiresTime);
    decltype(&::libInitQueueing) libInitQueueing = CORVALIB_BOUND(library, libInitQueueing);
    decltype(&::libRXQueueRead) libRXQueueRead = CORVALIB_BOUND(library, libRXQueueRead);
    decltype(&::libRXQueueStatus) libRXQueueStatus = CORVALIB_BOUND(library, libRXQueueStatus);
    decltype(&::libRXQueueBytes) libRXQueueBytes = CORVALIB_BOUND(library, libRXQueueBytes);
    decltype(&::libRXQueueErase) libRXQueueErase = CORVALIB_BOUND(library, libRXQueueErase);
    decltype(&::libRXQueueDropped) libRXQueueDropped = CORVALIB_BOUND(library, libRXQueueDropped);
    decltype(&::libRXQueueForward) libRXQueueForward = CORVALIB_BOUND(library, libRXQueueForward);
    decltype(&::libTXQueueWrite) libTXQueueWrite = CORVALIB_BOUND(library, libTXQueueWrite);
    decltype(&::libTXQueueStatus) libTXQueueStatus = CORVALIB_BOUND(library, libTXQueueStatus);
    decltype(&::libTXQueueBytes) libTXQueueBytes = CORVALIB_BOUND(library, libTXQueueBytes);
    decltype(&::libPortTXBytes) libPortTXBytes = CORVALIB_BOUND(library, libPortTXBytes);

    // The text SioWinError gives for the last saved error, and its number.
    std::string lastErrorText(int32_t *number = nullptr);
};

// One receive record as libRXQueueRead writes it.
struct RxRecord
{
    int16_t channel = 0;
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    uint16_t status = 0;
    std::vector<uint8_t> data;
    bool terminated = false;
};

// Waits up to limit for the next receive record.
bool readRecord(SerialApi &api, RxRecord &record, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Collects the data of records of a channel until count bytes arrived or limit passed.
std::vector<uint8_t> readData(
    SerialApi &api, std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Sends bytes through a COM worker's transmit queue, one entry of words per call.
int32_t queueBytes(SerialApi &api, int32_t port, const std::vector<uint8_t> &bytes, int32_t channel);

} // namespace tess::test
