#include "comm/FtdiListDevicesBinding.h"

#include "platform/posix/D2xxLibraryName.h"

#include <dlfcn.h>

namespace FtdiListDevicesBinding {
namespace {

using ListDevicesFunction = uint32_t (*)(void *arg1, void *arg2, uint32_t flags);

// GUI thread only. The module stays loaded for the life of the process once the entry point is
// found.
ListDevicesFunction boundFunction()
{
    static ListDevicesFunction function = nullptr;
    if (function)
        return function;
    void *module = dlopen(d2xxLibraryName(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    function = reinterpret_cast<ListDevicesFunction>(dlsym(module, "FT_ListDevices"));
    if (!function)
        dlclose(module);
    return function;
}

} // namespace

std::optional<uint32_t> listDevices(void *arg1, void *arg2, uint32_t flags)
{
    const ListDevicesFunction function = boundFunction();
    if (!function)
        return std::nullopt;
    return function(arg1, arg2, flags);
}

} // namespace FtdiListDevicesBinding
