// Fuzz target of the checksum specification line: any line is accepted and normalised, and the
// normalised line is a fixed point that reads as the same specification.

#include "fuzz/fuzz_support.h"
#include "sequence/ClChecksumCalc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString line = fuzz::textOf(data, size);
    ClChecksumCalc first;
    first.setChecksumSpec(line);
    QString again = line;
    ClChecksumCalc second;
    second.setChecksumSpec(again);
    fuzz::require(again == line, "a normalised checksum line stays as it is");
    fuzz::require(first.getChecksumSpecExplanation() == second.getChecksumSpecExplanation(),
        "a normalised checksum line means what the typed one meant");
    return 0;
}
