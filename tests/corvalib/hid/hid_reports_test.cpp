/*
 * Checks the code that cuts queued bytes into HID output reports, strips input reports down to
 * their data and reads report lengths out of a report descriptor. The functions are called
 * directly on byte buffers, with no device involved. Several tests walk a table of cases and name
 * the case in each failure. The output tests pass a callback in place of the device write, which
 * records reports or refuses one. Broken, huge and random descriptors come last: the parser must
 * refuse them or give lengths that are not negative.
 */
#include "corvalib/hid/hid_report_descriptor.h"
#include "corvalib/hid/hid_report_framing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One call of writeOutputReports and the reports it must hand over. With a positive reportSize an
// expected report is one byte longer than that size, because the identifier leads it: reportSize 8
// gives 9 bytes.
struct OutputCase
{
    std::string name;
    // 255 is not sent as an identifier; it means that the identifier is taken from the front of
    // the entry.
    uint8_t reportId;
    // Data bytes per report, without the identifier. Zero or less puts the whole entry in one
    // report without padding.
    int32_t reportSize;
    Bytes entry;
    // Empty when the entry holds nothing but identifiers; the call still succeeds then.
    std::vector<Bytes> reports;
};

// The length counts the identifier: padded({ 5, 65, 66 }, 9) is 5, 65, 66 and six zeros. A start
// longer than the length would be cut.
Bytes padded(Bytes start, std::size_t length)
{
    start.resize(length, 0);
    return start;
}

// Rising values make a lost, repeated or swapped byte show up in the comparison; they wrap to 0
// after 255.
Bytes counting(uint8_t first, std::size_t count)
{
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(first + i));
    return bytes;
}

// With counting(1, 10) and size 8, the first report takes 1 to 8 and the second takes 9, 10 and
// six zeros, each behind identifier 0. With identifier 255 and { 255, 5, 65 }, the leading 255 is
// passed over, 5 becomes the identifier and 65 the data. Once the identifier is found, a later 255
// is plain data.
TEST(HidOutputReports, AnEntryIsCutIntoReportsLedByTheIdentifier)
{
    const std::vector<OutputCase> cases {
        { "two reports, the last padded", 0, 8, counting(1, 10),
            { { 0, 1, 2, 3, 4, 5, 6, 7, 8 }, padded({ 0, 9, 10 }, 9) } },
        { "exactly one full report", 7, 4, { 1, 2, 3, 4 }, { { 7, 1, 2, 3, 4 } } },
        { "identifier from the entry", 255, 8, { 5, 65, 66 }, { padded({ 5, 65, 66 }, 9) } },
        { "255 keeps taking identifiers", 255, 8, { 255, 5, 65 }, { padded({ 5, 65 }, 9) } },
        { "only identifiers", 255, 8, { 255, 5 }, {} },
        { "a 255 after the data is data", 255, 2, { 3, 1, 255 }, { { 3, 1, 255 } } },
        { "no report size: the entry in one report", 2, 0, { 10, 11, 12 }, { { 2, 10, 11, 12 } } },
        { "negative report size likewise", 2, -5, { 10, 11 }, { { 2, 10, 11 } } },
    };
    for (const OutputCase &c : cases) {
        std::vector<Bytes> written;
        const bool ok = corvalib::writeOutputReports(c.entry.data(), c.entry.size(), c.reportId, c.reportSize,
            [&](const uint8_t *report, std::size_t length) {
                // Copied during the call, so the comparison does not depend on the report buffer
                // after the callback has returned.
                written.emplace_back(report, report + length);
                return true;
            });
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(written, c.reports) << c.name;
    }
}

TEST(HidOutputReports, AnEmptyEntryOrAFailedWriteFailsTheEntryButEveryReportIsWritten)
{
    int writes = 0;
    // Refuses the second call alone, so the calls after it show that the loop goes on past a
    // failure while the result stays false.
    const auto failSecond = [&](const uint8_t *, std::size_t) { return ++writes != 2; };
    // An empty entry fails before any write, which also leaves the counter at 0 for the next call.
    EXPECT_FALSE(corvalib::writeOutputReports(nullptr, 0, 0, 8, failSecond));
    EXPECT_EQ(writes, 0);
    // 30 bytes in reports of 8 are cut as 8 + 8 + 8 + 6, which makes four writes.
    const Bytes entry = counting(0, 30);
    EXPECT_FALSE(corvalib::writeOutputReports(entry.data(), entry.size(), 0, 8, failSecond));
    EXPECT_EQ(writes, 4);
}

TEST(HidOutputReports, TheLargestEntryFitsOneReport)
{
    const Bytes entry(8192, 0x5A);
    std::vector<std::size_t> lengths;
    const auto record = [&](const uint8_t *, std::size_t length) {
        lengths.push_back(length);
        return true;
    };
    EXPECT_TRUE(corvalib::writeOutputReports(entry.data(), entry.size(), 1, 0, record));
    EXPECT_TRUE(corvalib::writeOutputReports(entry.data(), entry.size(), 1, 100000, record));
    // Size 0 sends all 8192 bytes behind the identifier, 8193 in total. Size 100000 is limited so
    // that a report with its identifier has 8192 bytes: the first carries 8191 data bytes, and the
    // one byte left goes into a second report padded to the same length.
    EXPECT_EQ(lengths, (std::vector<std::size_t> { 8193, 8192, 8192 }));
}

// For { 5, 72, 0, 73, 0 } with an identifier the data starts at 1 and counts 3 bytes: the zero
// between the data stays, the one at the end goes. A report of zeros alone keeps one of them, so
// it does not turn into empty data.
TEST(HidInputReports, ReportModeDropsTheIdentifierAndTrailingZeros)
{
    struct Case
    {
        std::string name;
        Bytes report;
        bool hasIdentifier;
        Bytes expected;
    };
    const std::vector<Case> cases {
        { "full report with identifier 0", padded({ 0, 72, 73 }, 65), true, { 72, 73 } },
        { "only zeros keep one", Bytes(65, 0), true, { 0 } },
        { "numbered report", { 5, 72, 0, 73, 0 }, true, { 72, 0, 73 } },
        { "no identifier", { 72, 73, 0, 0 }, false, { 72, 73 } },
        { "nothing to trim", { 1, 2 }, false, { 1, 2 } },
    };
    for (const Case &c : cases) {
        const corvalib::InputReportData data
            = corvalib::reportModeData(c.report.data(), c.report.size(), c.hasIdentifier);
        // The result is a range inside the report, so start + count must not pass the report's
        // end, or these iterators would be invalid.
        const Bytes kept(c.report.begin() + static_cast<std::ptrdiff_t>(data.start),
            c.report.begin() + static_cast<std::ptrdiff_t>(data.start + data.count));
        EXPECT_EQ(kept, c.expected) << c.name;
    }
}

// The expected lengths include one byte for the identifier even when numbered is false, so 64-byte
// reports give 65. A length of 0 means that no report goes in that direction.
struct DescriptorCase
{
    std::string name;
    Bytes descriptor;
    int32_t inputLength;
    int32_t outputLength;
    bool numbered;
};

// Input and output are measured separately, and the longest report of each direction counts. In
// the push and pop case they differ, 17 against 5, because the pop brings back the size and count
// that were saved before the input was described.
TEST(HidReportDescriptor, GivesTheLongestInputAndOutputReport)
{
    const std::vector<DescriptorCase> cases {
        { "vendor device, 64-byte reports",
            { 0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40,
                0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0 },
            65, 65, false },
        { "numbered reports",
            { 0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x09, 0x01, 0x81,
                0x02, 0x85, 0x02, 0x95, 0x20, 0x09, 0x01, 0x81, 0x02, 0x85, 0x03, 0x95, 0x10, 0x09, 0x01,
                0x91, 0x02, 0xC0 },
            33, 17, true },
        { "mouse: bit fields, no output",
            { 0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x03,
                0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05, 0x81,
                0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02,
                0x81, 0x06, 0xC0, 0xC0 },
            4, 0, false },
        { "push and pop",
            { 0x75, 0x08, 0x95, 0x04, 0xA4, 0x75, 0x10, 0x95, 0x08, 0x81, 0x02, 0xB4, 0x91, 0x02 }, 17, 5,
            false },
        { "long item skipped", { 0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02 }, 3, 0,
            false },
        { "feature reports do not count", { 0x75, 0x08, 0x95, 0x10, 0xB1, 0x02, 0x95, 0x02, 0x91, 0x02 }, 0,
            3, false },
    };
    for (const DescriptorCase &c : cases) {
        const auto layout = corvalib::parseReportDescriptor(c.descriptor.data(), c.descriptor.size());
        // Must end the test on failure, because the lines below dereference the layout.
        ASSERT_TRUE(layout.has_value()) << c.name;
        EXPECT_EQ(layout->inputLength, c.inputLength) << c.name;
        EXPECT_EQ(layout->outputLength, c.outputLength) << c.name;
        EXPECT_EQ(layout->numbered, c.numbered) << c.name;
    }
}

// One bad item makes the whole result empty, even after items that were read completely; lengths
// gathered up to that point are not handed out.
TEST(HidReportDescriptor, AMalformedDescriptorIsUnknown)
{
    const std::vector<Bytes> malformed {
        { 0x75, 0x08, 0x96, 0x01 }, // item data cut off
        { 0x75, 0x08, 0xFE }, // long item without its size
        { 0xFE, 0x08, 0x10, 0x01 }, // long item data cut off
        { 0xB4 }, // pop without push
        Bytes(17, 0xA4), // pushes deeper than any device needs
    };
    for (const Bytes &descriptor : malformed)
        EXPECT_FALSE(corvalib::parseReportDescriptor(descriptor.data(), descriptor.size()).has_value());
}

TEST(HidReportDescriptor, HugeSizesAndAnyBytesAreSafe)
{
    const Bytes huge { 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02, 0x81, 0x02 };
    const auto layout = corvalib::parseReportDescriptor(huge.data(), huge.size());
    ASSERT_TRUE(layout.has_value());
    // The length must stay a large positive number; a product or sum that wrapped round could come
    // out small or negative.
    EXPECT_GT(layout->inputLength, 8192);

    // The fixed seed repeats the same descriptors from run to run with a given standard library,
    // so a failure can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        // The length is drawn from 0 to 255, so empty descriptors can occur too.
        Bytes descriptor(static_cast<std::size_t>(byte(random)));
        for (uint8_t &b : descriptor)
            b = static_cast<uint8_t>(byte(random));
        const auto parsed = corvalib::parseReportDescriptor(descriptor.data(), descriptor.size());
        // Random bytes may be refused or accepted; the lengths are checked where the parser
        // accepted them.
        if (parsed) {
            EXPECT_GE(parsed->inputLength, 0);
            EXPECT_GE(parsed->outputLength, 0);
        }
    }
}

} // namespace
