// Fuzz target of the channel settings texts: any text gives a kind and is legal or not; the
// normalised text of a legal one is a fixed point of the same kind.

#include "comm/ChannelSettingsString.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ChannelSettingsParse first = ChannelSettingsString::parse(fuzz::textOf(data, size));
    if (!first.isLegal())
        return 0;
    const ChannelSettingsParse second = ChannelSettingsString::parse(first.normalisedText);
    fuzz::require(second.isLegal(), "a normalised channel text is legal");
    fuzz::require(second.kind == first.kind, "a normalised channel text keeps its kind");
    fuzz::require(
        second.preparedText == first.normalisedText, "a normalised channel text needs no preparing");
    fuzz::require(second.normalisedText == first.normalisedText, "a normalised channel text stays as it is");
    return 0;
}
