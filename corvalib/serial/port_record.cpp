#include "corvalib/serial/port_record.h"

#include "corvalib/frame/resident.h"

#include <array>
#include <sys/eventfd.h>
#include <unistd.h>

namespace corvalib {
namespace {

using PortTable = std::array<PortRecord, portCount>;

// The detach step still closes ports after the static destructors ran, so the table is never torn
// down.
PortTable &portTable()
{
    static Resident<PortTable> table;
    return *table;
}

} // namespace

bool isValidPort(int32_t port)
{
    return port >= 0 && port < portCount;
}

PortRecord &portRecord(int32_t port)
{
    return portTable()[port];
}

int wakeEventOf(PortRecord &record)
{
    int fd = record.wakeEvent.load();
    if (fd >= 0)
        return fd;
    const int made = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (made < 0)
        return -1;
    if (record.wakeEvent.compare_exchange_strong(fd, made))
        return made;
    close(made);
    return fd;
}

void releaseWakeEvent(PortRecord &record)
{
    const int fd = record.wakeEvent.exchange(-1);
    if (fd >= 0)
        close(fd);
}

} // namespace corvalib
