#include "corvalib/hid/hid_api.h"

#include "corvalib/frame/library_state.h"
#include "platform/posix/HidrawPath.h"

#include <atomic>
#include <climits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace corvalib {
namespace {

// hidapi keeps one process-wide error text that every open rewrites (and frees); workers of
// several channels may reopen their devices at the same time.
std::mutex &openLock()
{
    static std::mutex lock;
    return lock;
}

hid_device *openByIdentifiers(unsigned short vendorId, unsigned short productId, const wchar_t *serialNumber)
{
    std::lock_guard guard(openLock());
    return hid_open(vendorId, productId, serialNumber);
}

using FileStatus = struct stat;

// The sysfs folder of the character device at path, found by its device number so that a path
// through a link works too.
std::optional<std::string> deviceFolder(const char *path)
{
    FileStatus node {};
    if (path == nullptr || stat(path, &node) != 0 || !S_ISCHR(node.st_mode))
        return std::nullopt;
    return "/sys/dev/char/" + std::to_string(major(node.st_rdev)) + ":" + std::to_string(minor(node.st_rdev));
}

bool isHidrawNode(const char *path)
{
    const std::optional<std::string> folder = deviceFolder(path);
    if (!folder)
        return false;
    char subsystem[PATH_MAX] {};
    const ssize_t n = readlink((*folder + "/subsystem").c_str(), subsystem, sizeof subsystem - 1);
    const std::string_view link(subsystem, n > 0 ? static_cast<std::size_t>(n) : 0);
    return link.ends_with("/hidraw");
}

// hidapi opens any path read-write before it finds out whether it is a hidraw node (and then
// loses the text of that failure). A path from the channel settings must not reach any other
// device that way: the path must have the program's form of a hidraw path and lead to a hidraw node.
hid_device *openByPath(const char *path)
{
    if (path == nullptr || !HidrawPath::isDevicePath(path) || !isHidrawNode(path))
        return nullptr;
    std::lock_guard guard(openLock());
    return hid_open_path(path);
}

// This hidapi does not hand out the descriptor; the kernel shows it in sysfs.
int readReportDescriptor(hid_device *device, unsigned char *buffer, size_t size)
{
    const hid_device_info *info = hid_get_device_info(device);
    const std::optional<std::string> folder = deviceFolder(info != nullptr ? info->path : nullptr);
    if (!folder)
        return -1;
    const int fd = open((*folder + "/device/report_descriptor").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::size_t filled = 0;
    ssize_t n = 0;
    while (filled < size && (n = read(fd, buffer + filled, size - filled)) > 0)
        filled += static_cast<std::size_t>(n);
    close(fd);
    return n < 0 || filled == 0 ? -1 : static_cast<int>(filled);
}

const HidApi hidapiTable {
    &openByIdentifiers,
    &openByPath,
    &hid_write,
    &hid_read_timeout,
    &hid_set_nonblocking,
    &hid_close,
    &readReportDescriptor,
};

std::atomic<const HidApi *> g_api { &hidapiTable };

// hidapi holds the text of its last failure until hid_exit; the library gives it back at unload.
void releaseHidapi()
{
    hid_exit();
}

} // namespace

const HidApi &hidApi()
{
    return *g_api.load(std::memory_order_acquire);
}

void useHidApi(const HidApi *api)
{
    g_api.store(api != nullptr ? api : &hidapiTable, std::memory_order_release);
}

void registerHidapi()
{
    registerDetachAction(DetachStep::releaseBindings, &releaseHidapi);
}

} // namespace corvalib
