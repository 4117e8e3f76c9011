// Fuzz target of the HID report descriptor reader: any descriptor a device hands over gives a
// layout or none, never a read outside it.

#include "corvalib/hid/hid_report_descriptor.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of its own size, so that AddressSanitizer sees any read past the descriptor.
    const std::vector<uint8_t> descriptor(data, data + size);
    const auto layout = corvalib::parseReportDescriptor(descriptor.data(), descriptor.size());
    if (layout && (layout->inputLength < 0 || layout->outputLength < 0))
        std::abort();
    return 0;
}
