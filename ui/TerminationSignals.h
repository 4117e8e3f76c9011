#pragma once

#include <QObject>
#include <array>
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP, taken from the process for as long as the object lives and handed
// to the GUI thread's event processing: the handler only writes the signal's number into a pipe,
// which a socket notifier reads. Each kind is taken once: a second signal of the same kind ends
// the process as it would without this object, so that a program stuck on the way out can still
// be stopped. The handlers before are back when the object ends. One object at a time; GUI thread
// only.
class TerminationSignals final : public QObject
{
public:
    static constexpr std::array<int, 3> taken = { SIGTERM, SIGINT, SIGHUP };

    // arrived runs with the signal's number, in the event processing after it came.
    explicit TerminationSignals(std::function<void(int signal)> arrived);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
    void readSignals();

    std::function<void(int)> m_arrived;
    std::array<int, 2> m_pipe = { -1, -1 };
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::array<struct sigaction, taken.size()> m_before {};
};
