// Modem lines, break and line errors cannot happen on a pseudo-terminal; their mapping into the
// numbers the library reports is checked directly.
#include "corvalib/frame/rx_queue.h"
#include "corvalib/serial/com_worker_status.h"
#include "corvalib/serial/serial_errors.h"
#include "corvalib/serial/serial_line_counters.h"
#include "corvalib/serial/serial_modem_lines.h"
#include "corvalib/serial/serial_parity_marks.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <sys/ioctl.h>
#include <vector>

using namespace corvalib;

namespace {

// Feeds hand-made kernel results (marked bytes, counter snapshots, modem bits, errno values) to
// the library's mapping functions and compares the numbers they report. The counter, modem and
// status mappings take their whole input as arguments, so tables of cases suffice. The parity mark
// decoder, the receive queue and the saved system error keep state between calls, and there the
// order of calls is part of the test. The helper for the decoder decodes in place and cuts the
// buffer to the returned length.
std::vector<uint8_t> decodeAll(
    ParityMarkDecoder &decoder, std::vector<uint8_t> data, uint8_t errorChar = '?', bool replace = true)
{
    data.resize(decoder.decode(data.data(), data.size(), replace, errorChar));
    return data;
}

TEST(ParityMarks, markedBytesBecomeTheErrorCharacterAndDoubledMarksOneByte)
{
    ParityMarkDecoder decoder;
    // PARMRK doubles a real 0xFF and puts 0xFF 0x00 before a byte received with an error. So ten
    // bytes shrink to five here: FF FF gives FF, while FF 00 'c' and FF 00 00 give '?' each.
    EXPECT_EQ(decodeAll(decoder, { 'a', 0xFF, 0xFF, 'b', 0xFF, 0x00, 'c', 0xFF, 0x00, 0x00 }),
        (std::vector<uint8_t> { 'a', 0xFF, 'b', '?', '?' }));
    EXPECT_FALSE(decoder.midMark());
    EXPECT_EQ(decodeAll(decoder, { 0xFF, 0x00, 'x' }, 0, false), (std::vector<uint8_t> { 'x' }))
        << "without replacement the errored byte is kept as received";
}

TEST(ParityMarks, aMarkCutByTheEndOfAReadIsFinishedByTheNext)
{
    ParityMarkDecoder decoder;
    EXPECT_EQ(decodeAll(decoder, { 'a', 0xFF }), (std::vector<uint8_t> { 'a' }));
    // The lone 0xFF may begin a doubled byte or a mark, so the decoder withholds it and remembers
    // it. Losing that state between reads would let 'q' through as good data.
    EXPECT_TRUE(decoder.midMark());
    EXPECT_EQ(decodeAll(decoder, { 0x00 }), (std::vector<uint8_t> {}));
    EXPECT_EQ(decodeAll(decoder, { 'q', 'r' }), (std::vector<uint8_t> { '?', 'r' }));
    EXPECT_EQ(decodeAll(decoder, { 0xFF }), (std::vector<uint8_t> {}));
    EXPECT_EQ(decodeAll(decoder, { 0xFF, 's' }), (std::vector<uint8_t> { 0xFF, 's' }));
    EXPECT_FALSE(decoder.midMark());
}

TEST(LineCounters, counterChangesBecomeErrorFlagsAndEvents)
{
    // The baseline is 1 and not 0, so a function that looked at totals instead of differences
    // would already fail the first case.
    const LineCounters before { 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    struct Case
    {
        LineCounters after;
        uint32_t flags, events;
    };
    const Case cases[] = {
        { before, 0, 0 },
        { { 1, 1, 1, 1, 2, 1, 1, 1, 1 }, errorFraming, eventLineError },
        { { 1, 1, 1, 1, 1, 5, 1, 1, 1 }, errorParity, eventLineError },
        { { 1, 1, 1, 1, 1, 1, 2, 1, 1 }, errorOverrun, eventLineError },
        { { 1, 1, 1, 1, 1, 1, 1, 2, 1 }, errorRxOverflow, eventLineError },
        { { 1, 1, 1, 1, 1, 1, 1, 1, 2 }, errorBreak, eventBreak },
        { { 2, 1, 1, 1, 1, 1, 1, 1, 1 }, 0, eventCts },
        { { 1, 2, 3, 4, 1, 1, 1, 1, 1 }, 0, eventDsr | eventRing | eventDcd },
    };
    for (const Case &c : cases) {
        // The parity count rises by 4 and still gives one flag and one event. A break sets an
        // error flag too, but its event is eventBreak, not eventLineError.
        EXPECT_EQ(errorFlagsBetween(before, c.after), c.flags);
        EXPECT_EQ(lineEventsBetween(before, c.after), c.events);
    }
}

TEST(ModemLines, kernelLinesBecomeStatusBitsAndChangesEvents)
{
    EXPECT_EQ(modemStatusFromLines(TIOCM_CTS), modemCtsOn);
    EXPECT_EQ(modemStatusFromLines(TIOCM_DSR | TIOCM_CAR), modemDsrOn | modemDcdOn);
    EXPECT_EQ(modemStatusFromLines(TIOCM_RNG | TIOCM_DTR | TIOCM_RTS), modemRingOn);
    EXPECT_EQ(modemEventsBetween(0, modemCtsOn | modemRingOn), eventCts | eventRing);
    // A line going off counts as a change just like one coming on: DCD drops here, while the
    // steady DSR gives nothing.
    EXPECT_EQ(modemEventsBetween(modemDcdOn | modemDsrOn, modemDsrOn), eventDcd);
    EXPECT_EQ(modemEventsBetween(modemDsrOn, modemDsrOn), 0u);
    EXPECT_TRUE(isMissingModemLines(ENOTTY));
    EXPECT_FALSE(isMissingModemLines(EIO));
}

TEST(ReceiveStatus, errorFlagsAndLineStatesByMode)
{
    struct Case
    {
        uint32_t errors;
        int32_t mode;
        uint32_t previous, current;
        uint16_t status;
    };
    // In mode 0, 0x1FF loses the bits 0x00C0 and becomes 0x013F. In mode 1 the bit 0x0080 says
    // that a line changed, and the line states fill 0x0200 to 0x1000; a steady DSR with a parity
    // error therefore gives 0x0404, without 0x0080.
    const Case cases[] = {
        { errorFraming, 0, 0, 0, 0x0008 },
        { errorFraming, 2, 0, 0, 0x0000 },
        { 0x1FF, 0, 0, 0, 0x013F },
        { 0, 1, 0, modemCtsOn, 0x0080 | 0x0200 },
        { 0, 1, modemCtsOn, modemCtsOn | modemDsrOn | modemDcdOn | modemRingOn, 0x0080 | 0x1E00 },
        { errorParity, 1, modemDsrOn, modemDsrOn, 0x0004 | 0x0400 },
        { 0, 0, 0, modemCtsOn, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(receiveStatus(c.errors, c.mode, c.previous, c.current), c.status)
            << "errors " << c.errors << " mode " << c.mode;
}

// A change of the lines or an error flag without data is an entry of its own, with no data words.
TEST(ReceiveStatus, entriesWithoutDataAreQueuedWithTheirStatus)
{
    const CorvalibSystemTime stamp { 2026, 12, 0, 17, 4, 40, 1, 2 };
    const std::array<uint8_t, 2> bytes { 0x41, 0xFF };
    queueReceiveEntry(1, 0x0080 | 0x0200, stamp, bytes.data(), 0);
    // A negative length is queued like a length of 0: its read returns 0 and the status still
    // arrives.
    queueReceiveEntry(2, 0x0008, stamp, bytes.data(), -13);
    queueReceiveEntry(1, 0, stamp, bytes.data(), 2);

    std::array<int16_t, rxRecordWordLimit> record {};
    ASSERT_EQ(rxQueueRead(record.data()), 0);
    // Nine header words come first, then the data, then -1. The third field of the stamp, the 0,
    // does not appear in the record.
    EXPECT_EQ((std::vector<int16_t>(record.begin(), record.begin() + 10)),
        (std::vector<int16_t> { 1, 2026, 12, 17, 4, 40, 1, 2, 0x0280, -1 }));
    ASSERT_EQ(rxQueueRead(record.data()), 0);
    EXPECT_EQ(record[0], 2);
    EXPECT_EQ(record[8], 0x0008);
    ASSERT_EQ(rxQueueRead(record.data()), 2);
    EXPECT_EQ((std::vector<int16_t>(record.begin() + 8, record.begin() + 12)),
        (std::vector<int16_t> { 0, 0x41, 0xFF, -1 }));
}

TEST(SystemErrors, errnoValuesBecomeTheNumbersTheProgramWordsAndOurTexts)
{
    EXPECT_EQ(windowsErrorFromErrno(ENOENT), 2u);
    EXPECT_EQ(windowsErrorFromErrno(ENODEV), 2u);
    EXPECT_EQ(windowsErrorFromErrno(EACCES), 5u);
    EXPECT_EQ(windowsErrorFromErrno(EBUSY), 5u);
    EXPECT_EQ(windowsErrorFromErrno(EWOULDBLOCK), 5u);
    EXPECT_EQ(windowsErrorFromErrno(EINVAL), 87u);
    EXPECT_EQ(windowsErrorFromErrno(ETIMEDOUT), 121u);
    EXPECT_EQ(windowsErrorFromErrno(EHOSTDOWN), 31u) << "anything else is a general failure";
    for (const uint32_t number : { 0u, 1u, 2u, 5u, 31u, 87u, 1167u, 9999u }) {
        const std::string text = windowsErrorText(number);
        EXPECT_GE(text.size(), 4u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << number;
    }
    saveSystemError(2);
    EXPECT_EQ(lastSystemErrorText(), "The system cannot find the port specified.\r\n");
    EXPECT_EQ(failWithErrno(EACCES), -103);
    EXPECT_EQ(lastSystemError(), 5u);
    EXPECT_EQ(lastSystemErrorText(), "Permission denied: this user may not open the port's device file.\r\n");
    // EBUSY gives the same number 5 as EACCES but a different text, so the number alone cannot
    // select the text. Saving a bare 5 afterwards brings back the general one.
    failWithErrno(EBUSY);
    EXPECT_EQ(lastSystemError(), 5u);
    EXPECT_EQ(lastSystemErrorText(), "The port is in use: another program holds it open.\r\n");
    saveSystemError(5);
    EXPECT_EQ(lastSystemErrorText(), windowsErrorText(5)) << "a number saved as it is";
}

} // namespace
