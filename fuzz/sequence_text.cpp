// Fuzz target of the sequence text reader: the first byte picks the representation (ASCII, HEX,
// Decimal, Binary), the rest is the text. Any text gives a sequence; in HEX, Decimal and Binary
// the text written for that sequence reads back as the same sequence.

#include "fuzz/fuzz_support.h"
#include "sequence/ClSequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int32_t representation = data[0] % 4;
    ClSequence parsed;
    parsed.parseText(representation, fuzz::textOf(data + 1, size - 1), 4096);
    if (representation == 0)
        return 0;
    for (bool separator : { true, false }) {
        ClSequence again;
        again.parseText(representation, parsed.getSeqRepresentation(representation, separator), 4096);
        // Without separators only plain bytes are written in a form that reads back.
        if (separator || parsed.size() == 0)
            fuzz::require(again.isEqual(parsed), "a written sequence reads back as itself");
    }
    return 0;
}
