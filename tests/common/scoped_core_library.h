#pragma once

#include "binding/modDLLSupport.h"

#include <QString>

namespace tess::test {

// The program's binding of libcorvalib.so pointed at the library in folder (empty: the test's own
// folder, as the program finds it) and started as the program starts it; the binding is reset on
// both ends, so every test case gets a freshly loaded library and leaves none behind.
class ScopedCoreLibrary
{
public:
    explicit ScopedCoreLibrary(const QString &folder = QString())
    {
        modDLLSupport::resetBinding();
        if (!folder.isEmpty())
            modDLLSupport::setLibraryFolder(folder);
    }
    ~ScopedCoreLibrary() { modDLLSupport::resetBinding(); }

    ScopedCoreLibrary(const ScopedCoreLibrary &) = delete;
    ScopedCoreLibrary &operator=(const ScopedCoreLibrary &) = delete;

    // The start-up check (initCoreLibrary): true when a compatible library answered.
    bool start() const { return modDLLSupport::initCoreLibrary(); }
};

} // namespace tess::test
