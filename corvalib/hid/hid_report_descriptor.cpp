/*
 * Walks a HID report descriptor item by item to find the longest input and output report and
 * whether reports are numbered. Global items change a running state; each Input or Output item
 * adds that state's size times count to the sum for the current report identifier. Other items are
 * stepped over. A descriptor that ends inside an item, pops an empty stack or pushes too deep
 * gives no layout.
 */
#include "corvalib/hid/hid_report_descriptor.h"

#include <algorithm>
#include <array>

namespace corvalib {
namespace {

// Short item prefix: tag (bits 7-4), type (bits 3-2), size code (bits 1-0; 3 means four bytes).
constexpr uint8_t typeMain = 0;
constexpr uint8_t typeGlobal = 1;
constexpr uint8_t tagInput = 0x8;
constexpr uint8_t tagOutput = 0x9;
constexpr uint8_t tagReportSize = 0x7;
constexpr uint8_t tagReportId = 0x8;
constexpr uint8_t tagReportCount = 0x9;
constexpr uint8_t tagPush = 0xA;
constexpr uint8_t tagPop = 0xB;
constexpr uint8_t longItemPrefix = 0xFE;

constexpr std::size_t pushDepthLimit = 16;
// Bits of one report are counted up to here (far beyond any report a channel can carry), so
// that no descriptor can overflow the sums.
constexpr uint64_t reportBitsLimit = uint64_t { 1 } << 24;

// The part of the global items that Push saves and Pop restores; identifier 0 stands for reports
// without a number.
struct GlobalState
{
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

using BitsPerReport = std::array<uint64_t, 256>;

uint32_t itemValue(const uint8_t *data, std::size_t size)
{
    // Data bytes come lowest first: 0x34, 0x12 give 0x1234, and an item without data gives 0.
    uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= static_cast<uint32_t>(data[i]) << (8 * i);
    return value;
}

void addBits(BitsPerReport &bits, const GlobalState &state)
{
    uint64_t &sum = bits[state.reportId];
    // Two 32-bit factors cannot overflow 64 bits, and capping both the product and the sum keeps
    // repeated items within range.
    const uint64_t added = uint64_t { state.reportSize } * state.reportCount;
    sum = std::min(sum + std::min(added, reportBitsLimit), reportBitsLimit);
}

int32_t reportLength(const BitsPerReport &bits)
{
    const uint64_t longest = *std::max_element(bits.begin(), bits.end());
    // Rounds up to whole bytes and adds one for the identifier, numbered or not: 512 bits give 65.
    // No bits at all give 0, not 1.
    return longest == 0 ? 0 : static_cast<int32_t>((longest + 7) / 8 + 1);
}

} // namespace

std::optional<HidReportLayout> parseReportDescriptor(const uint8_t *descriptor, std::size_t size)
{
    GlobalState state;
    std::array<GlobalState, pushDepthLimit> pushed {};
    std::size_t depth = 0;
    BitsPerReport inputBits {};
    BitsPerReport outputBits {};
    bool numbered = false;

    std::size_t at = 0;
    while (at < size) {
        const uint8_t prefix = descriptor[at];
        if (prefix == longItemPrefix) {
            if (at + 1 >= size)
                return std::nullopt;
            // A long item has prefix, size and tag bytes before its data. This may step past the
            // end, which the check after the loop catches.
            at += 3 + std::size_t { descriptor[at + 1] };
            continue;
        }
        const std::size_t dataSize = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        if (at + 1 + dataSize > size)
            return std::nullopt;
        const uint32_t value = itemValue(descriptor + at + 1, dataSize);
        // For example, 0x75 0x08 has one data byte, type 1 and tag 7, and so sets reportSize to 8.
        const uint8_t type = (prefix >> 2) & 0x3;
        const uint8_t tag = prefix >> 4;
        at += 1 + dataSize;

        if (type == typeMain && tag == tagInput) {
            addBits(inputBits, state);
        } else if (type == typeMain && tag == tagOutput) {
            addBits(outputBits, state);
        } else if (type == typeGlobal && tag == tagReportSize) {
            state.reportSize = value;
        } else if (type == typeGlobal && tag == tagReportCount) {
            state.reportCount = value;
        } else if (type == typeGlobal && tag == tagReportId) {
            state.reportId = static_cast<uint8_t>(value);
            // Stays set even if a later Pop brings back identifier 0.
            numbered = true;
        } else if (type == typeGlobal && tag == tagPush) {
            if (depth == pushDepthLimit)
                return std::nullopt;
            pushed[depth++] = state;
        } else if (type == typeGlobal && tag == tagPop) {
            if (depth == 0)
                return std::nullopt;
            state = pushed[--depth];
        }
    }
    if (at > size)
        return std::nullopt;
    return HidReportLayout { reportLength(inputBits), reportLength(outputBits), numbered };
}

} // namespace corvalib
