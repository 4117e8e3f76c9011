#pragma once

#include <QObject>
#include <array>
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP, taken from the process and handed to the GUI thread's event
// processing: the handler only writes the signal's number into a pipe, which a socket notifier
// reads. Only the first of them is handed on. Every later one, of any of the three kinds, is
// absorbed, also after this object has ended: the process is then on its way out, and nothing may
// cut its orderly end short (the logs' ends, the recovery copy) nor change how it exits. SIGKILL
// still ends a process stuck on that way. While no signal has come, the handlers before are back
// when the object ends. One object at a time; GUI thread only.
class TerminationSignals final : public QObject
{
public:
    static constexpr std::array<int, 3> taken = { SIGTERM, SIGINT, SIGHUP };

    // arrived runs with the first signal's number, in the event processing after it came.
    explicit TerminationSignals(std::function<void(int signal)> arrived);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
    void readSignal();

    std::function<void(int)> m_arrived;
    std::array<int, 2> m_pipe = { -1, -1 };
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::array<struct sigaction, taken.size()> m_before {};
};
