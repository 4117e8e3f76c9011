#include "corvalib/serial/serial_errors.h"

#include <array>
#include <atomic>
#include <cerrno>

namespace corvalib {
namespace {

struct ErrnoMapping
{
    int errnoValue;
    uint32_t windowsError;
};

// A missing or absent device must read as error 2, so that the program says "Device not
// available."; a port that another program holds reads as 5 (access denied), as it did there.
constexpr std::array<ErrnoMapping, 19> errnoMappings { {
    { 0, 0 },
    { ENOENT, 2 },
    { ENODEV, 2 },
    { ENXIO, 2 },
    { ENOTDIR, 3 },
    { ELOOP, 3 },
    { EMFILE, 4 },
    { ENFILE, 4 },
    { EACCES, 5 },
    { EPERM, 5 },
    { EBUSY, 5 },
    { EWOULDBLOCK, 5 },
    { EBADF, 6 },
    { ENOMEM, 8 },
    { ENOTTY, 1 },
    { EOPNOTSUPP, 50 },
    { EINVAL, 87 },
    { ETIMEDOUT, 121 },
    { EIO, 1167 },
} };

constexpr uint32_t generalFailure = 31;

struct ErrorText
{
    uint32_t windowsError;
    const char *text;
};

constexpr std::array<ErrorText, 13> errorTexts { {
    { 0, "The operation completed successfully.\r\n" },
    { 1, "The device does not support this function.\r\n" },
    { 2, "The system cannot find the file specified.\r\n" },
    { 3, "The path of the device cannot be followed.\r\n" },
    { 4, "Too many files are open.\r\n" },
    { 5, "Access is denied: the port is in use or not permitted.\r\n" },
    { 6, "The port handle is not valid.\r\n" },
    { 8, "Not enough memory to complete the request.\r\n" },
    { 31, "The device is not working.\r\n" },
    { 50, "The device does not support this request.\r\n" },
    { 87, "A line parameter is not valid for this device.\r\n" },
    { 121, "The device did not answer in time.\r\n" },
    { 1167, "The device is not connected.\r\n" },
} };

// Where one Windows number stands for several causes here, the user is told the one that
// happened, as a Linux user sees it: a port another program holds, or a device file this user
// may not open, rather than Windows' "Access is denied".
struct ErrnoText
{
    int errnoValue;
    const char *text;
};

constexpr std::array<ErrnoText, 4> errnoTexts { {
    { EBUSY, "The port is in use: another program holds it open.\r\n" },
    { EWOULDBLOCK, "The port is in use: another program holds it open.\r\n" },
    { EACCES, "Permission denied: this user may not open the port's device file.\r\n" },
    { EPERM, "Permission denied: this user may not open the port's device file.\r\n" },
} };

std::atomic<uint32_t> savedError { 0 };
// The errno behind savedError, 0 when the number was saved as it is.
std::atomic<int> savedErrno { 0 };

} // namespace

uint32_t windowsErrorFromErrno(int errnoValue)
{
    for (const ErrnoMapping &mapping : errnoMappings) {
        if (mapping.errnoValue == errnoValue)
            return mapping.windowsError;
    }
    return generalFailure;
}

std::string windowsErrorText(uint32_t windowsError)
{
    for (const ErrorText &entry : errorTexts) {
        if (entry.windowsError == windowsError)
            return entry.text;
    }
    return "Unknown error " + std::to_string(windowsError) + ".\r\n";
}

uint32_t lastSystemError()
{
    return savedError.load();
}

void saveSystemError(uint32_t windowsError)
{
    savedError.store(windowsError);
    savedErrno.store(0);
}

int32_t failWithErrno(int errnoValue)
{
    saveSystemError(windowsErrorFromErrno(errnoValue));
    savedErrno.store(errnoValue);
    return sioSystemFailure;
}

std::string lastSystemErrorText()
{
    const int cause = savedErrno.load();
    for (const ErrnoText &entry : errnoTexts) {
        if (cause != 0 && entry.errnoValue == cause)
            return entry.text;
    }
    const std::string text = windowsErrorText(lastSystemError());
    if (text == "The system cannot find the file specified.\r\n")
        return "The system cannot find the port specified.\r\n";
    return text;
}

} // namespace corvalib
