#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct ProcessRequest
{
    // Absolute path of the program; it is started directly, never through a shell.
    QString program;
    // Handed to the program one by one, verbatim.
    QStringList arguments;
    // Empty: the current directory.
    QString workingDirectory;
    // Negative: do not wait; 0: wait without limit; else the limit in milliseconds.
    int32_t timeoutMs = 0;
    // While waiting, the calling thread's events are processed (windows repaint, timers run);
    // otherwise the thread blocks until the program ends or the limit passes.
    bool processEvents = false;
};

// Starts an outside program and waits for it. The default implementation is QProcess; tests
// install a scripted fake. GUI thread; blocks it while waiting unless the request asks for its
// events to be processed, in which case event handlers run inside the call.
class ProcessLauncher
{
public:
    // Results of startAndWait.
    static constexpr int32_t finished = 0;
    static constexpr int32_t startFailed = -1;
    static constexpr int32_t terminatedAtTimeout = -2;

    virtual ~ProcessLauncher() = default;

    // finished when the program started and (if waited for) ended within the limit, also right
    // after the start when not waiting; terminatedAtTimeout when it was killed at the limit;
    // startFailed when it could not be started.
    virtual int32_t startAndWait(const ProcessRequest &request) = 0;

    static ProcessLauncher &current();
    // Non-owning; nullptr restores the default.
    static void install(ProcessLauncher *launcher);
};
