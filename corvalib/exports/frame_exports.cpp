#include "corvalib/corvalib.h"
#include "corvalib/frame/export_guard.h"
#include "corvalib/frame/library_state.h"

// The library's entry point: the load step builds the tables, the unload step stops the COM
// workers, closes the ports and releases what the library holds.
__attribute__((constructor)) static void attachProcess()
{
    corvalib::processAttach();
}

__attribute__((destructor)) static void detachProcess()
{
    corvalib::processDetach();
}

extern "C" int32_t libInit(void)
{
    return corvalib::guardedExport(corvalib::LIBRARY_VERSION, [] {
        corvalib::initChannelTables();
        return corvalib::LIBRARY_VERSION;
    });
}

extern "C" int32_t SioGetReg(int32_t, int32_t)
{
    return corvalib::guardedExport(0, [] {
        corvalib::initChannelTables();
        return 0;
    });
}
