#include "comm/FtdiListDevicesBinding.h"

#include <cstdlib>
#include <dlfcn.h>

namespace FtdiListDevicesBinding {
namespace {

using ListDevicesFunction = uint32_t (*)(void *arg1, void *arg2, uint32_t flags);

const char *libraryName()
{
    const char *name = std::getenv("TESSALINE_D2XX_LIBRARY");
    return name && *name ? name : "libftd2xx.so";
}

// GUI thread only. The module stays loaded for the life of the process once the entry point is
// found.
ListDevicesFunction boundFunction()
{
    static ListDevicesFunction function = nullptr;
    if (function)
        return function;
    void *module = dlopen(libraryName(), RTLD_NOW | RTLD_LOCAL);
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
