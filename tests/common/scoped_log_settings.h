#pragma once

#include "display/MdLogFileSettings.h"

namespace tess::test {

// The logging settings as the program starts with them, on both ends of the scope.
class ScopedLogSettings
{
public:
    ScopedLogSettings() { restore(); }
    ~ScopedLogSettings() { restore(); }

    ScopedLogSettings(const ScopedLogSettings &) = delete;
    ScopedLogSettings &operator=(const ScopedLogSettings &) = delete;

private:
    static void restore()
    {
        namespace L = MdLogFile;
        L::loggingState = 0;
        L::logAscii = true;
        L::logHex = L::logDecimal = L::logBinary = false;
        L::logFormat = 0;
        L::logBaseFilePath.clear();
        L::logAppendMode = true;
        L::commWindowDisabled = false;
        L::logNoHeaders = false;
        L::initHtmlTemplates();
    }
};

} // namespace tess::test
