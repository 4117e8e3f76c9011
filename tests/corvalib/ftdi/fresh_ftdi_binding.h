#pragma once

#include "corvalib/ftdi/d2xx_binding.h"

namespace tess::test {

// The library core binds the D2XX library once per library lifetime; a case that binds the core
// directly lets the binding go on both ends, so that it neither finds nor leaves one.
class FreshFtdiBinding
{
public:
    FreshFtdiBinding() { corvalib::ftdiBindingDestroy(); }
    ~FreshFtdiBinding() { corvalib::ftdiBindingDestroy(); }

    FreshFtdiBinding(const FreshFtdiBinding &) = delete;
    FreshFtdiBinding &operator=(const FreshFtdiBinding &) = delete;
};

} // namespace tess::test
