#pragma once

#include "tests/common/test_environment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace tess::test {

// The one loader of the built libcorvalib.so in tests and benchmarks: opened by name from the bin
// folder the way the program opens it and closed again at the end, so that they reach it only
// through its exports.
class CorvalibLibrary
{
public:
    CorvalibLibrary()
    {
        const std::string path = binaryDir() + "/libcorvalib.so";
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            failure = "cannot load " + path + ": " + dlerror();
    }
    CorvalibLibrary(const CorvalibLibrary &) = delete;
    CorvalibLibrary &operator=(const CorvalibLibrary &) = delete;
    ~CorvalibLibrary()
    {
        if (handle != nullptr)
            dlclose(handle);
    }

    // Empty once the library is loaded; otherwise why it is not.
    const std::string &loadFailure() const { return failure; }

    // The export of that name; null when it is missing or the library did not load.
    void *symbol(const char *name) const { return handle != nullptr ? dlsym(handle, name) : nullptr; }

    // The export of that name with the type declared in corvalib.h; fails the running test when
    // the library did not load or lacks it.
    template <class Function> Function *bind(const char *name) const
    {
        void *address = symbol(name);
        EXPECT_NE(address, nullptr) << name << " is not exported" << (failure.empty() ? "" : ": ") << failure;
        return reinterpret_cast<Function *>(address);
    }

    // The export of that name with the type declared in corvalib.h; throws when the library did
    // not load or lacks it, for callers that cannot go on without it.
    template <class Function> Function *require(const char *name) const
    {
        if (handle == nullptr)
            throw std::runtime_error(failure);
        void *address = symbol(name);
        if (address == nullptr)
            throw std::runtime_error(std::string("libcorvalib.so lacks ") + name);
        return reinterpret_cast<Function *>(address);
    }

private:
    void *handle = nullptr;
    std::string failure;
};

} // namespace tess::test

// CORVALIB_BOUND(lib, libInit): the export libInit, typed as corvalib.h declares it; fails the test when
// missing.
#define CORVALIB_BOUND(library, name) (library).bind<decltype(::name)>(#name)
// CORVALIB_REQUIRED(lib, libInit): the export libInit, typed as corvalib.h declares it; throws when missing.
#define CORVALIB_REQUIRED(library, name) (library).require<decltype(::name)>(#name)
