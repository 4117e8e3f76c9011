#include "ui/TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read by the handler: set before the handlers are installed, cleared after they are gone.
volatile sig_atomic_t signalPipe = -1;

// Only what is safe in a signal handler: one write, errno kept.
void writeSignalNumber(int signal)
{
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe, &number, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal)> arrived)
    : m_arrived(std::move(arrived))
{
    if (::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signalPipe = m_pipe[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    struct sigaction action
    {
    };
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t index = 0; index < taken.size(); ++index)
        ::sigaction(taken[index], &action, &m_before[index]);
}

TerminationSignals::~TerminationSignals()
{
    if (m_pipe[0] < 0)
        return;
    for (size_t index = 0; index < taken.size(); ++index)
        ::sigaction(taken[index], &m_before[index], nullptr);
    signalPipe = -1;
    m_notifier.reset();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::readSignals()
{
    unsigned char number = 0;
    while (::read(m_pipe[0], &number, 1) == 1)
        m_arrived(number);
}
