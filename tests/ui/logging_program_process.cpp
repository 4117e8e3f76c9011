/*
 * Starts the logging program as a child process and follows it by the numbers it prints, one per
 * line. waitUntil() drains that output, keeps the newest number in m_received and tests the
 * caller's condition. started() uses it to wait for the first number and then opens the pidfd that
 * sendSignal() needs, so it has to come first.
 */
#include "tests/ui/logging_program_process.h"

#include "tests/common/test_environment.h"

#include <chrono>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace tess::test {

using Clock = std::chrono::steady_clock;

LoggingProgram::LoggingProgram(const QString &logBase, int format)
{
    m_process.start(QString::fromStdString(binaryDir()) + QStringLiteral("/logging_program"),
        { QStringLiteral("-platform"), QStringLiteral("offscreen"), logBase, QString::number(format) });
}

LoggingProgram::~LoggingProgram()
{
    kill();
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

bool LoggingProgram::waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline || m_process.state() == QProcess::NotRunning)
            return false;
        // Waits at most 20 ms, so the condition and the deadline are checked again even while the
        // program prints nothing.
        m_process.waitForReadyRead(20);
        while (m_process.canReadLine())
            m_received = m_process.readLine().trimmed().toULongLong();
    }
    return true;
}

bool LoggingProgram::started()
{
    if (!waitUntil([this] { return m_received.has_value(); }))
        return false;
    // It runs and has not been waited for: the number is still its own.
    m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(m_process.processId()), 0u));
    return m_pidfd >= 0;
}

bool LoggingProgram::sendSignal(int signal)
{
    return ::syscall(SYS_pidfd_send_signal, m_pidfd, signal, nullptr, 0u) == 0;
}

void LoggingProgram::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waits for the end, so that exitStatus() is settled when this returns.
    m_process.waitForFinished();
}

bool LoggingProgram::waitForFinished(std::chrono::milliseconds limit)
{
    return m_process.waitForFinished(static_cast<int>(limit.count()));
}

} // namespace tess::test
