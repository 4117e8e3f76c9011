// A stand-in for libcorvalib.so that reports the version it was built with and counts the calls
// of the start-up check, so a test can tell what the binding called.
#include "corvalib/corvalib.h"

#include <cstdlib>
#include <cstring>

extern "C" {

CORVALIB_EXPORT int32_t stubClockInitialisations = 0;

int32_t libInit(void)
{
    return STUB_VERSION;
}

#ifndef STUB_WITHOUT_CLOCK
int32_t libInitHiresTime(int32_t mode)
{
    if (mode == 0)
        ++stubClockInitialisations;
    return 0;
}
#endif

// The saved system error is taken from STUB_WIN_ERROR, with a message ending in CR LF.
int32_t SioWinError(char *buffer, int32_t size)
{
    const char *number = std::getenv("STUB_WIN_ERROR");
    const char message[] = "Stub message text\r\n";
    if (size >= static_cast<int32_t>(sizeof message))
        std::memcpy(buffer, message, sizeof message);
    return number != nullptr ? std::atoi(number) : 0;
}
}
