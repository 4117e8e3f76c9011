#pragma once

#include <QProcess>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tess::test {

// The logging program (tools/logging_program.cpp) in a process of its own, with its log base and
// format; reads how many data bytes it says it has received. Killed when the object ends.
class LoggingProgram
{
public:
    LoggingProgram(const QString &logBase, int format);
    ~LoggingProgram();
    LoggingProgram(const LoggingProgram &) = delete;
    LoggingProgram &operator=(const LoggingProgram &) = delete;

    // Reads what the program says until condition holds or the limit passes; false also when the
    // program ended first.
    bool waitUntil(
        const std::function<bool()> &condition, std::chrono::milliseconds limit = std::chrono::seconds(120));
    // Logging and communication run.
    bool started();
    uint64_t received() const { return m_received.value_or(0); }

    // Sends signal to the program, and never to another process that got its number after it
    // ended; false once its end has been seen. Only after started().
    bool sendSignal(int signal);
    void kill();
    bool waitForFinished(std::chrono::milliseconds limit);
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    int exitCode() const { return m_process.exitCode(); }
    std::string errors() { return m_process.readAllStandardError().toStdString(); }

private:
    QProcess m_process;
    std::optional<uint64_t> m_received;
    int m_pidfd = -1;
};

} // namespace tess::test
