#pragma once

#include <cstdlib>

// The file of the FTDI D2XX library, loaded by name both by the core library (taps, accessory)
// and by the program (device listing): TESSALINE_D2XX_LIBRARY when set and not empty, else
// "libftd2xx.so" from the default search.
inline const char *d2xxLibraryName()
{
    const char *name = std::getenv("TESSALINE_D2XX_LIBRARY");
    return name && *name ? name : "libftd2xx.so";
}
