#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace {

// Runs the thread's event loop until the process ends or limit ms (-1: no limit) pass; true when
// it ended.
bool waitWithEvents(QProcess &process, int limit)
{
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (limit >= 0)
        timer.start(limit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return process.state() == QProcess::NotRunning;
}

class QtProcessLauncher final : public ProcessLauncher
{
public:
    int32_t startAndWait(const ProcessRequest &request) override
    {
        // A bare name would be looked up along PATH; only the configured file itself may run.
        if (!QDir::isAbsolutePath(request.program))
            return startFailed;
        if (request.timeoutMs < 0) {
            const bool started
                = QProcess::startDetached(request.program, request.arguments, request.workingDirectory);
            return started ? finished : startFailed;
        }
        QProcess process;
        process.setProgram(request.program);
        process.setArguments(request.arguments);
        process.setWorkingDirectory(request.workingDirectory);
        // Nobody reads the program's output; forwarding it keeps a full pipe from stalling it.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted(-1))
            return startFailed;
        const int limit = request.timeoutMs == 0 ? -1 : request.timeoutMs;
        const bool ended
            = request.processEvents ? waitWithEvents(process, limit) : process.waitForFinished(limit);
        if (ended || process.state() == QProcess::NotRunning)
            return finished;
        process.kill();
        process.waitForFinished(-1);
        return terminatedAtTimeout;
    }
};

ProcessLauncher *installedLauncher = nullptr;

} // namespace

ProcessLauncher &ProcessLauncher::current()
{
    static QtProcessLauncher qtLauncher;
    return installedLauncher ? *installedLauncher : qtLauncher;
}

void ProcessLauncher::install(ProcessLauncher *launcher)
{
    installedLauncher = launcher;
}
