// The last error texts of refused pipe and HID starts: one row per start result, a cause for
// each worker that can give it.
#include "comm/DeviceChannels.h"

#include "corvalib/corvalib.h"
#include "platform/posix/PipeFolder.h"

namespace DeviceChannels {
namespace {

struct StartFailure
{
    int32_t result;
    const char *pipeCause; // nullptr where the worker never gives the result
    const char *hidCause;
};

// A pipe or device that cannot be opened has no row: the channel's status already says so.
constexpr StartFailure startFailures[] = {
    { CORVALIB_START_STILL_RUNNING, "another pipe client on this channel is still running.",
        "another HID worker on this channel is still running." },
    { CORVALIB_START_BAD_NAME, "the pipe name is not allowed or too long.", nullptr },
    { CORVALIB_START_BAD_ARGUMENT, "the channel or the pipe mode is out of range.",
        "the channel is out of range." },
    { CORVALIB_START_NO_THREAD, "the system could not start its worker thread.",
        "the system could not start its worker thread." },
    { CORVALIB_START_FOLDER_NOT_PRIVATE, "the pipe folder %1 is not private to this user.", nullptr },
};

} // namespace

QString startFailureText(StartedWorker worker, int32_t result)
{
    const bool pipe = worker == StartedWorker::pipe;
    for (const StartFailure &failure : startFailures) {
        const char *cause = pipe ? failure.pipeCause : failure.hidCause;
        if (failure.result != result || cause == nullptr)
            continue;
        QString text = (pipe ? QStringLiteral("Named Pipe client not started: ")
                             : QStringLiteral("USB HID channel not started: "))
            + QLatin1String(cause);
        if (result == CORVALIB_START_FOLDER_NOT_PRIVATE)
            text = text.arg(QString::fromStdString(PipeFolder::folder()));
        return text;
    }
    return QString();
}

} // namespace DeviceChannels
