#include "comm/ProcessPriority.h"

#include <cerrno>
#include <optional>
#include <sys/resource.h>

namespace {

// Ahead of ordinary programs, short of the values that would starve the system's own work.
constexpr int highPriorityNice = -10;

std::optional<int> &niceBeforeRaise()
{
    static std::optional<int> nice;
    return nice;
}

} // namespace

namespace ProcessPriority {

void raise()
{
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (current == -1 && errno != 0)
        return;
    if (setpriority(PRIO_PROCESS, 0, highPriorityNice) == 0 && !niceBeforeRaise())
        niceBeforeRaise() = current;
}

void restore()
{
    if (std::optional<int> &nice = niceBeforeRaise()) {
        setpriority(PRIO_PROCESS, 0, *nice);
        nice.reset();
    }
}

} // namespace ProcessPriority
