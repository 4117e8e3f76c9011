#include "ui/TerminationSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read by the handler, on whichever thread the system runs it: set before the handlers are
// installed, cleared after they are gone.
std::atomic<int> signalPipe { -1 };
// Set by the first signal. Handlers may run at once on several threads; the exchange lets exactly
// one of them through.
std::atomic<bool> signalCame { false };
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
    "a signal handler may only use lock-free atomics");

// Only what is safe in a signal handler: lock-free atomics, one write, errno kept.
void takeSignal(int signal)
{
    if (signalCame.exchange(true))
        return;
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe.load(), &number, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal)> arrived)
    : m_arrived(std::move(arrived))
{
    if (::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signalPipe = m_pipe[1];
    signalCame = false;
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    struct sigaction action
    {
    };
    action.sa_handler = takeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t index = 0; index < taken.size(); ++index)
        ::sigaction(taken[index], &action, &m_before[index]);
}

TerminationSignals::~TerminationSignals()
{
    if (m_pipe[0] < 0)
        return;
    // From here on a signal finds the way out taken, whether one came before or not.
    if (!signalCame.exchange(true)) {
        for (size_t index = 0; index < taken.size(); ++index)
            ::sigaction(taken[index], &m_before[index], nullptr);
    }
    signalPipe = -1;
    m_notifier.reset();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::readSignal()
{
    unsigned char number = 0;
    if (::read(m_pipe[0], &number, 1) == 1)
        m_arrived(number);
}
