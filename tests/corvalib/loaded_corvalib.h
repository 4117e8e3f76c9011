#pragma once

#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"

#include <gtest/gtest.h>

namespace tess::test {

// The built libcorvalib.so, loaded by name and bound export by export the way the program does;
// a library that does not load or lacks an export fails the test.
class LoadedCorvalib : public CorvalibLibrary
{
public:
    LoadedCorvalib()
    {
        if (!loadFailure().empty())
            ADD_FAILURE() << loadFailure();
    }

    // The export of that name with the type declared in corvalib.h; fails the test when missing.
    template <class Function> Function *bind(const char *name) const
    {
        void *address = symbol(name);
        EXPECT_NE(address, nullptr) << name << " is not exported";
        return reinterpret_cast<Function *>(address);
    }
};

} // namespace tess::test

// CORVALIB_BOUND(lib, libInit): the export libInit of the loaded library, typed as corvalib.h declares it.
#define CORVALIB_BOUND(library, name) (library).bind<decltype(::name)>(#name)
