/*
 * Checks the port number before looking up its record, then treats a negative device as closed;
 * failure is 0 on success.
 */
#include "corvalib/serial/serial_port_access.h"

#include "corvalib/serial/serial_errors.h"

namespace corvalib {

PortRecord *openPortRecord(int32_t port, int32_t &failure)
{
    if (!isValidPort(port)) {
        failure = sioBadPort;
        return nullptr;
    }
    PortRecord &record = portRecord(port);
    if (record.device.load() < 0) {
        failure = sioPortNotOpen;
        return nullptr;
    }
    failure = 0;
    return &record;
}

} // namespace corvalib
