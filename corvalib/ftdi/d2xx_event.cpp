#include "corvalib/ftdi/d2xx_event.h"

#include <cerrno>
#include <ctime>

namespace corvalib {

D2xxWakeEvent::D2xxWakeEvent()
{
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    // Timed waits run on the monotonic clock so that a change of the system time cannot stretch them.
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&handle.condition, &attributes);
    pthread_condattr_destroy(&attributes);
    pthread_mutex_init(&handle.mutex, nullptr);
    handle.value = 0;
}

D2xxWakeEvent::~D2xxWakeEvent()
{
    pthread_cond_destroy(&handle.condition);
    pthread_mutex_destroy(&handle.mutex);
}

void D2xxWakeEvent::reset()
{
    pthread_mutex_lock(&handle.mutex);
    signalled = false;
    pthread_mutex_unlock(&handle.mutex);
}

void D2xxWakeEvent::signal()
{
    pthread_mutex_lock(&handle.mutex);
    signalled = true;
    pthread_cond_signal(&handle.condition);
    pthread_mutex_unlock(&handle.mutex);
}

bool D2xxWakeEvent::wait(uint32_t timeoutMs)
{
    timespec deadline {};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(timeoutMs / 1000);
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    pthread_mutex_lock(&handle.mutex);
    // The D2XX library signals without a flag of ours, so any wake-up before the deadline counts.
    bool woken
        = signalled || pthread_cond_timedwait(&handle.condition, &handle.mutex, &deadline) != ETIMEDOUT;
    woken = woken || signalled;
    signalled = false;
    pthread_mutex_unlock(&handle.mutex);
    return woken;
}

} // namespace corvalib
