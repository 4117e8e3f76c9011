// A stand-in for libcorvalib.so with the exports a channel object calls, for what a pseudo-terminal
// cannot show: modem lines, break, refused line settings, a driver holding more than the program
// asked for. Every call is logged ("SioBrkSig 0 65"); tests set the answers through the stub*
// exports.
#include "corvalib/corvalib.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// One set of values serves all ports and channels, so a test cannot give two ports different modem
// lines or waiting bytes.
struct StubState
{
    std::string log;
    std::map<std::string, int32_t> refusals; // export name -> result to return instead
    int32_t modemLines = 0; // 0x10 CTS, 0x20 DSR, 0x40 RI, 0x80 DCD
    int32_t waiting = 0; // bytes the driver holds
    int32_t largestRead = 0;
    // Carries on from one read to the next and wraps from 255 to 0, so a lost or repeated byte
    // shows as a break in the sequence.
    uint8_t nextByte = 0;
};

// The single instance is created at first use and keeps its values between tests for as long as
// the library stays loaded.
StubState &state()
{
    static StubState instance;
    return instance;
}

// Arguments must be numbers, since each goes through std::to_string. Port 0 and baud 9600 for
// SioBaud give the line "SioBaud 0 9600", closed by a newline.
template <typename... Arguments> void logCall(const char *name, Arguments... arguments)
{
    std::string line = name;
    ((line += " " + std::to_string(arguments)), ...);
    state().log += line + "\n";
}

// Looks up the export by the exact name passed in; without an entry the normal result stands.
// After a refusal of "SioBaud" with -1, SioBaud returns -1 instead of 1.
int32_t answer(const char *name, int32_t normal)
{
    const auto refusal = state().refusals.find(name);
    return refusal != state().refusals.end() ? refusal->second : normal;
}

int32_t line(int32_t port, const char *name, int32_t mask)
{
    logCall(name, port);
    return answer(name, state().modemLines & mask);
}

} // namespace

extern "C" {

// Returns the full length of the log without the terminator, however little was copied, so a
// caller can ask with a null buffer first and then pass that length plus one. For a log of 15
// characters, a size of 5 copies 4 characters and the terminator and still returns 15.
CORVALIB_EXPORT int32_t stubCallLog(char *buffer, int32_t size)
{
    const std::string &log = state().log;
    if (buffer != nullptr && size > 0) {
        const std::size_t n = std::min(log.size(), static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, log.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int32_t>(log.size());
}

// Empties only the log; refusals, modem lines, waiting bytes and the largest read stay as they
// are.
CORVALIB_EXPORT void stubClearCallLog()
{
    state().log.clear();
}

// The named export returns result from now on.
CORVALIB_EXPORT void stubRefuse(const char *name, int32_t result)
{
    // Entries are replaced but not removed. To restore an export, refuse it with its normal
    // result, for example 1 for SioBaud or 0 for SioResetExt.
    state().refusals[name] = result;
}

// Replaces the whole set of lines, so a line missing from the new value drops.
CORVALIB_EXPORT void stubSetModemLines(int32_t lines)
{
    state().modemLines = lines;
}

CORVALIB_EXPORT void stubSetWaiting(int32_t bytes)
{
    state().waiting = bytes;
}

// The largest length asked for in a single read, not the bytes delivered. It only grows while the
// library stays loaded.
CORVALIB_EXPORT int32_t stubLargestRead()
{
    return state().largestRead;
}

int32_t libInit(void)
{
    return 132107;
}

int32_t libInitHiresTime(int32_t)
{
    return 0;
}

// Gives the same moment on every call, so no time passes between two calls.
int32_t libGetHiresTime(CorvalibSystemTime *time)
{
    *time = CorvalibSystemTime { 2024, 5, 3, 17, 12, 30, 15, 250 };
    return 1;
}

// Copies the message whole, with its terminator, or leaves the buffer untouched when it is too
// small; the result is the same in both cases.
int32_t SioWinError(char *buffer, int32_t size)
{
    const char message[] = "The device refused the setting.\r\n";
    if (size >= static_cast<int32_t>(sizeof message))
        std::memcpy(buffer, message, sizeof message);
    return 31;
}

int32_t SioResetExt(int32_t port, int32_t rxQueueSize, int32_t txQueueSize, int32_t baud, int32_t parity,
    int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode)
{
    logCall(
        "SioResetExt", port, rxQueueSize, txQueueSize, baud, parity, stopBits, dataBits, errorChar, flowMode);
    return answer("SioResetExt", 0);
}

int32_t SioParmsExt(
    int32_t port, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t flowMode)
{
    logCall("SioParmsExt", port, parity, stopBits, dataBits, errorChar, flowMode);
    return answer("SioParmsExt", 0);
}

// The normal result here is 1, while SioResetExt and SioParmsExt answer 0, so a refusal has to be
// chosen to suit the export.
int32_t SioBaud(int32_t port, int32_t baud)
{
    logCall("SioBaud", port, baud);
    return answer("SioBaud", 1);
}

int32_t SioDone(int32_t port)
{
    logCall("SioDone", port);
    return answer("SioDone", 1);
}

int32_t SioDTR(int32_t port, int32_t command)
{
    logCall("SioDTR", port, command);
    return answer("SioDTR", 1);
}

int32_t SioRTS(int32_t port, int32_t command)
{
    logCall("SioRTS", port, command);
    return answer("SioRTS", 1);
}

int32_t SioBrkSig(int32_t port, int32_t command)
{
    logCall("SioBrkSig", port, command);
    return answer("SioBrkSig", 1);
}

int32_t SioCTS(int32_t port)
{
    return line(port, "SioCTS", 0x10);
}

int32_t SioDSR(int32_t port)
{
    return line(port, "SioDSR", 0x20);
}

int32_t SioRI(int32_t port)
{
    return line(port, "SioRI", 0x40);
}

int32_t SioDCD(int32_t port)
{
    return line(port, "SioDCD", 0x80);
}

// Neither logged nor open to refusal: the count set by the test is the answer for any port.
int32_t SioRxQue(int32_t)
{
    return state().waiting;
}

// Fills what was asked for, up to what the driver holds, with a running byte count.
int32_t SioGets(int32_t, uint8_t *buffer, int32_t length)
{
    StubState &s = state();
    // Records the request before it is cut to what is waiting, so an oversized request shows even
    // when few bytes are there. With 10 waiting and a length of 4, the read returns 4 and leaves
    // 6.
    s.largestRead = std::max(s.largestRead, length);
    const int32_t n = std::min(length, s.waiting);
    for (int32_t i = 0; i < n; ++i)
        buffer[i] = s.nextByte++;
    s.waiting -= n;
    return n;
}

int32_t libInitQueueing(int32_t port, int32_t channel, int32_t mode, int32_t priority, int32_t idleMs)
{
    logCall("libInitQueueing", port, channel, mode, priority, idleMs);
    return answer("libInitQueueing", 0);
}

// Logs the count but not the data. The normal answer is the full count, meaning everything was
// taken; a refusal can imitate a partial or failed write.
int32_t libTXQueueWrite(int32_t port, const int16_t *, int32_t count, int32_t channel)
{
    logCall("libTXQueueWrite", port, count, channel);
    return answer("libTXQueueWrite", count);
}

int32_t libPortTXBytes(int32_t port)
{
    return answer("libPortTXBytes", port >= 0 ? 0 : -1);
}

int32_t libTXQueueStatus(int32_t)
{
    return answer("libTXQueueStatus", 0);
}

int32_t libInitFTDIMonitor(int32_t deviceIndex, int32_t channel, int32_t priority, int32_t baud,
    int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar)
{
    logCall(
        "libInitFTDIMonitor", deviceIndex, channel, priority, baud, parity, stopBits, dataBits, errorChar);
    return answer("libInitFTDIMonitor", 0);
}

// Closing has a fixed result, so a refusal set for this name has no effect.
int32_t libCloseFTDIMonitor(int32_t channel)
{
    logCall("libCloseFTDIMonitor", channel);
    return 0;
}

int32_t libInitKestroMonitor(int32_t deviceIndex, int32_t dceQueue, int32_t dteQueue, int32_t priority,
    int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t errorChar, int32_t signalLevel,
    int32_t timeMode)
{
    logCall("libInitKestroMonitor", deviceIndex, dceQueue, dteQueue, priority, baud, parity, stopBits,
        dataBits, errorChar, signalLevel, timeMode);
    return answer("libInitKestroMonitor", 0);
}

int32_t libCloseKestroMonitor(int32_t deviceIndex)
{
    logCall("libCloseKestroMonitor", deviceIndex);
    return 0;
}

int32_t libInitPipeClient(const char *name, int32_t channel, int32_t type, int32_t priority)
{
    // The name is text, which logCall cannot format, so it is written first and the call with an
    // empty name adds the numbers and the newline to the same line.
    state().log += std::string("libInitPipeClient ") + name;
    logCall("", channel, type, priority);
    return answer("libInitPipeClient", 0);
}

int32_t libClosePipeClient(int32_t channel)
{
    logCall("libClosePipeClient", channel);
    return 0;
}

int32_t libInitHidDevice(int32_t channel, int32_t priority, int32_t reportId, int32_t reportSize,
    int32_t mode, int32_t vendorId, int32_t productId, const char *path)
{
    logCall("libInitHidDevice", channel, priority, reportId, reportSize, mode, vendorId, productId);
    // Removes the newline logCall has just added, so that the path in brackets ends up on the same
    // line as the numbers.
    state().log.pop_back();
    state().log += std::string(" [") + path + "]\n";
    return answer("libInitHidDevice", 0);
}

int32_t libCloseHidDevice(int32_t channel)
{
    logCall("libCloseHidDevice", channel);
    return 0;
}
}
