#pragma once

#include "corvalib/corvalib.h"
#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

namespace tess::test {

// The built libcorvalib.so, loaded by name and bound export by export the way the program does.
class LoadedCorvalib
{
public:
    LoadedCorvalib()
    {
        const std::string path = binaryDir() + "/libcorvalib.so";
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
    }
    LoadedCorvalib(const LoadedCorvalib &) = delete;
    LoadedCorvalib &operator=(const LoadedCorvalib &) = delete;
    ~LoadedCorvalib()
    {
        if (handle != nullptr)
            dlclose(handle);
    }

    void *symbol(const char *name) const { return handle != nullptr ? dlsym(handle, name) : nullptr; }

    // The export of that name with the type declared in corvalib.h; fails the test when missing.
    template <class Function> Function *bind(const char *name) const
    {
        void *address = symbol(name);
        EXPECT_NE(address, nullptr) << name << " is not exported";
        return reinterpret_cast<Function *>(address);
    }

private:
    void *handle = nullptr;
};

} // namespace tess::test

// CORVALIB_BOUND(lib, libInit): the export libInit of the loaded library, typed as corvalib.h declares it.
#define CORVALIB_BOUND(library, name) (library).bind<decltype(::name)>(#name)
