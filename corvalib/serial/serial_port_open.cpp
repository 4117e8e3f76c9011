#include "corvalib/serial/serial_port_layer.h"

#include "corvalib/serial/port_record.h"
#include "corvalib/serial/serial_device_io.h"
#include "corvalib/serial/serial_errors.h"
#include "corvalib/serial/serial_purge.h"
#include "corvalib/serial/serial_termios.h"
#include "platform/posix/PortMap.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace corvalib {
namespace {

using std::chrono::milliseconds;

// No two openers share a port: TIOCEXCL keeps later opens out (a privileged one excepted) and
// the lock keeps out every opener that locks, privileged or not.
int openExclusive(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    if (ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return -error;
    }
    return fd;
}

// Raw mode with reads that return at once, the working state of every open port.
int32_t applyWorkingMode(PortRecord &record)
{
    const int error = applyRawMode(record.device.load());
    refreshMarking(record);
    return error == 0 ? 0 : failWithErrno(error);
}

int32_t applyStoredSettings(PortRecord &record)
{
    const int error = applyAndStoreSettings(record, storedSettings(record));
    return error == 0 ? 0 : failWithErrno(error);
}

// Closes the device; the write copy is dropped and the time-outs found at open put back.
bool closeDevice(PortRecord &record, milliseconds settle)
{
    abortWrite(record);
    dropArrived(record);
    std::this_thread::sleep_for(settle);
    // Under the record's lock, where the program's calls use the descriptor: none of them meets
    // it closed, or its number reused by another file.
    std::lock_guard guard(record.lock);
    const int fd = record.device.load();
    restoreTimeouts(fd, record.savedTimeouts);
    ioctl(fd, TIOCNXCL);
    record.device = -1;
    return ::close(fd) == 0;
}

} // namespace

int32_t sioCheckPort(int32_t port)
{
    return isValidPort(port) ? 0 : sioBadPort;
}

int32_t sioOpenPort(int32_t port)
{
    PortRecord &record = portRecord(port);
    const std::string path = PortMap::devicePath(port + 1);
    const int fd = path.empty() ? -ENOENT : openExclusive(path);
    if (fd < 0)
        return failWithErrno(-fd);
    abortWrite(record);
    dropArrived(record);
    {
        std::lock_guard guard(record.lock);
        record.device = fd;
        record.countersMissing = false;
    }
    clearErrorFlags(record);
    if (const int error = purgeKernelBuffers(fd, PurgeDirection::both))
        return failWithErrno(error);
    return 0;
}

int32_t sioResetExt(int32_t port, int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits,
    int32_t errorChar, int32_t flowMode)
{
    if (const int32_t check = sioCheckPort(port))
        return check;
    PortRecord &record = portRecord(port);
    // Opening over an open port would lose the device it holds; it stays as it is.
    if (record.device.load() >= 0)
        return failWithErrno(EBUSY);
    if (const int32_t opened = sioOpenPort(port))
        return opened;
    const int fd = record.device.load();
    {
        std::lock_guard guard(record.lock);
        if (const int error = readTimeouts(fd, record.savedTimeouts))
            return failWithErrno(error);
    }
    if (const int32_t working = applyWorkingMode(record))
        return working;

    if (baud == 0) {
        std::lock_guard guard(record.lock);
        record.control.baudRate = 0;
    } else {
        if (const int error = probeDevice(fd))
            return failWithErrno(error);
        LineSettings settings = storedSettings(record);
        prepareResetSettings(settings, static_cast<uint32_t>(baud), parity, stopBits, dataBits);
        setErrorCharAndFlow(settings, errorChar, flowMode);
        if (const int error = applyAndStoreSettings(record, settings))
            return failWithErrno(error);
        record.dataMask = dataMaskFor(dataBits);
        std::this_thread::sleep_for(milliseconds(60));
    }
    clearErrorFlags(record);
    DriverStatus status;
    readDriverStatus(record, status);
    return 0;
}

int32_t sioClosePort(int32_t port)
{
    if (const int32_t check = sioCheckPort(port))
        return check;
    PortRecord &record = portRecord(port);
    if (record.device.load() < 0)
        return sioPortNotOpen;
    return closeDevice(record, milliseconds(60)) ? 1 : 0;
}

int32_t sioReopenPort(int32_t port)
{
    if (const int32_t check = sioCheckPort(port))
        return check;
    PortRecord &record = portRecord(port);
    if (record.device.load() >= 0) {
        closeDevice(record, milliseconds(0));
        std::this_thread::sleep_for(milliseconds(300));
    }
    if (const int32_t opened = sioOpenPort(port))
        return opened;
    if (const int32_t working = applyWorkingMode(record))
        return working;
    bool configured = false;
    {
        std::lock_guard guard(record.lock);
        configured = record.control.baudRate != 0;
    }
    if (configured) {
        if (const int32_t applied = applyStoredSettings(record))
            return applied;
        std::this_thread::sleep_for(milliseconds(60));
    }
    DriverStatus status;
    readDriverStatus(record, status);
    record.lost = false;
    return 0;
}

} // namespace corvalib
