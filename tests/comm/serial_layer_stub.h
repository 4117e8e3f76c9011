#pragma once

#include "tests/common/scoped_core_library.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tess::test {

// The test's side of the stand-in library in bin/channel-serial-stub: loads it as the program's
// core library for its lifetime and reaches its controls.
class SerialLayerStub
{
public:
    SerialLayerStub();

    // The calls logged since the last clear, one per line ("SioBrkSig 0 65").
    std::vector<std::string> calls() const;
    // The logged calls whose line starts with name.
    std::vector<std::string> callsOf(const std::string &name) const;
    void clearCalls();
    void refuse(const char *exportName, int32_t result);
    void setModemLines(int32_t lines);
    void setWaiting(int32_t bytes);
    int32_t largestRead() const;

private:
    ScopedCoreLibrary library;
};

} // namespace tess::test
