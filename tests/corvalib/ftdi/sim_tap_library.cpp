#include "tests/corvalib/ftdi/sim_tap_library.h"

#include "tests/common/test_environment.h"

#include <cstdlib>

namespace tess::test {
namespace {

// The D2XX library is chosen by the environment, so it is set before the library loads.
std::unique_ptr<CorvalibLibrary> loadWithD2xx(const std::string &d2xxLibrary)
{
    setenv("TESSALINE_D2XX_LIBRARY", (binaryDir() + "/" + d2xxLibrary).c_str(), 1);
    return std::make_unique<CorvalibLibrary>();
}

} // namespace

SimTapLibrary::SimTapLibrary(const std::string &d2xxLibrary)
    : library(loadWithD2xx(d2xxLibrary))
{
    CORVALIB_REQUIRED(*library, libInit)();
    initHiresTime(0);
}

std::optional<RxRecord> SimTapLibrary::read()
{
    return nextRecord(rxQueueRead);
}

void SimTapLibrary::discardRecords()
{
    rxQueueErase();
    rxQueueDropped();
}

bool SimTapLibrary::collectUntil(
    std::vector<RxRecord> &records, const RecordPredicate &done, std::chrono::milliseconds limit)
{
    return tess::test::collectUntil(rxQueueRead, records, done, limit);
}

} // namespace tess::test
