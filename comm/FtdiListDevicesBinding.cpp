/*
 * Loads the D2XX library at run time and forwards calls to its FT_ListDevices, so the program can
 * start without that library. The first successful lookup is reused until reset() drops it. An
 * empty result means that no entry point was found; it is not a driver status.
 */
#include "comm/FtdiListDevicesBinding.h"

#include "platform/posix/D2xxLibraryName.h"

#include <dlfcn.h>

namespace FtdiListDevicesBinding {
namespace {

using ListDevicesFunction = uint32_t (*)(void *arg1, void *arg2, uint32_t flags);

// GUI thread only. The module stays loaded once the entry point is found, until reset.
struct Bound
{
    void *module = nullptr;
    ListDevicesFunction function = nullptr;
};

Bound &bound()
{
    static Bound instance;
    return instance;
}

ListDevicesFunction boundFunction()
{
    Bound &b = bound();
    if (b.function)
        return b.function;
    void *module = dlopen(d2xxLibraryName(), RTLD_NOW | RTLD_LOCAL);
    // A failure is not remembered, so the next call tries to load again.
    if (!module)
        return nullptr;
    b.function = reinterpret_cast<ListDevicesFunction>(dlsym(module, "FT_ListDevices"));
    if (b.function)
        b.module = module;
    else
        dlclose(module);
    return b.function;
}

} // namespace

std::optional<uint32_t> listDevices(void *arg1, void *arg2, uint32_t flags)
{
    const ListDevicesFunction function = boundFunction();
    if (!function)
        return std::nullopt;
    return function(arg1, arg2, flags);
}

void reset()
{
    Bound &b = bound();
    if (b.module)
        dlclose(b.module);
    // Clearing the function pointer as well makes the next call load the library anew instead of
    // jumping into an unloaded module.
    b = Bound();
}

} // namespace FtdiListDevicesBinding
