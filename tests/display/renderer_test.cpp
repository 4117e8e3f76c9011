/*
 * Drives a CommDataRenderer through headers, data, messages, reports and snapshots, then compares
 * the text and colours pending for its windows and the pieces handed to a recording log.
 * Representations 0 to 3 are ASCII, hex, decimal and binary; direction 0 is sent and 1 is
 * received. Colour 0 marks headers, messages and control character names, while 1 and 2 mark the
 * data of directions 0 and 1. Printed data is held back until a flush, a message, a marked chunk,
 * the other direction or a size limit releases it, so tests call flushLineBuffers before comparing
 * unless such an event has already done so. The parameterised suites derive from the same fixture
 * and put their setting changes on top of its defaults.
 */
#include "comm/MdCommunication.h"
#include "display/CommDataRenderer.h"
#include "platform/ScopedInstall.h"
#include "sequence/MainWindowServices.h"
#include "tests/display/display_test_support.h"

#include <gtest/gtest.h>
#include <limits>

using namespace displaytest;

namespace {

// Member order matters here: members are built from top to bottom and destroyed in reverse, so the
// engine outlives its installation, and the log and clock exist before the renderer that is
// constructed from them.
class Renderer : public testing::Test
{
protected:
    MdCommunication engine;
    ScopedInstall<MdCommunication> installedEngine { engine };
    FakeClock clock;
    RecordingLog log;
    CommDataRenderer renderer { log, clock };

    void SetUp() override
    {
        // These defaults stamp a line break and the time with thousandths but no date, which is
        // why an unchanged fixture gives headers such as "\r\n14:03:22.123 [RX] - ".
        renderer.setSettings(testSettings());
        renderer.startHeaders(QStringLiteral("[TX] - "), QStringLiteral("[RX] - "));
    }

    // Edits a copy of the current settings and hands it back through setSettings, so successive
    // calls add up: a test can call noStamps first and then switch on one more option. The
    // parameter is a plain function pointer, so a lambda passed here must not capture anything.
    void set(void (*change)(DisplaySettings &))
    {
        DisplaySettings s = renderer.settings();
        change(s);
        renderer.setSettings(s);
    }

    // With all three flags off a header yields no text at all, so expected strings hold just data
    // and messages.
    void noStamps()
    {
        set([](DisplaySettings &s) { s.stampTime = s.stampDate = s.stampNewLine = false; });
    }
};

// A short session: a sent sequence with a forced header, then a received line, then the end of
// the receive-loop pass.
TEST_F(Renderer, sessionGivesHeadersAndDataInEveryRepresentation)
{
    renderer.printHeader(0, true, at(14, 3, 21), 500);
    print(renderer, 0, bytesOf("hi"));
    renderer.printHeader(1, false, at(14, 3, 22), 123);
    print(renderer, 1, bytesOf("AB\r\n"));
    // The received line may still be waiting in the line buffers; without the flush its bytes
    // could be absent from the strings compared below.
    renderer.flushLineBuffers(false);

    const std::string tx = "\r\n14:03:21.500 [TX] - ";
    const std::string rx = "\r\n14:03:22.123 [RX] - ";
    EXPECT_EQ(pending(renderer, 0), tx + "hi" + rx + "AB\r\n");
    EXPECT_EQ(pending(renderer, 1), tx + "68 69 " + rx + "41 42 0D 0A ");
    EXPECT_EQ(pending(renderer, 2), tx + "104 105 " + rx + "065 066 013 010 ");
    EXPECT_EQ(pending(renderer, 3), tx + "01101000 01101001 " + rx + "01000001 01000010 00001101 00001010 ");
    // One colour digit belongs to each character: the headers are 0, "hi" gives 11, and "AB\r\n"
    // gives 2222 because the line break carries the colour of its direction.
    EXPECT_EQ(pendingColours(renderer, 0),
        std::string(tx.size(), '0') + "11" + std::string(rx.size(), '0') + "2222");
    // The logs get the same text, piece by piece.
    for (int representation = 0; representation < 4; ++representation)
        EXPECT_EQ(log.text(representation), pending(renderer, representation)) << representation;
}

// Parameter names in test output instead of byte dumps.
template <class Case> void printCase(const Case &c, std::ostream *out)
{
    *out << c.name;
}

struct StampCase
{
    // Becomes part of the test name through the lambda at the end of the instantiation, so it must
    // be unique within the suite and consist of letters and digits.
    const char *name;
    void (*settings)(DisplaySettings &);
    // An invalid QDateTime asks for the clock's time, as the case "now" shows.
    QDateTime timestamp;
    // The value -1 asks for the clock's milliseconds, even when the timestamp itself is given.
    int16_t milliseconds;
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of StampCase.
void PrintTo(const StampCase &c, std::ostream *out)
{
    printCase(c, out);
}

class Stamps : public Renderer, public testing::WithParamInterface<StampCase>
{
};

TEST_P(Stamps, formatTimeStamp)
{
    // The clock differs from the timestamps in the cases, so the result reveals its source:
    // 14:03:22 with -1 gives 14:03:22.250, where only the milliseconds come from the clock, while
    // an invalid timestamp gives 14:03:20.250.
    clock.now = QDateTime(QDate(2024, 6, 5), QTime(14, 3, 20, 250));
    set(GetParam().settings);
    EXPECT_EQ(renderer.formatTimeStamp(GetParam().timestamp, GetParam().milliseconds).toStdString(),
        GetParam().expected);
}

// Hundredths are cut off, not rounded: 995 ms becomes .99, so no carry into the seconds is needed.
// Each part that is switched on brings its own trailing blank, and with none on the result is
// empty rather than a single blank.
INSTANTIATE_TEST_SUITE_P(Renderer, Stamps,
    testing::Values(StampCase { "thousandths", [](DisplaySettings &) {}, at(14, 3, 22), 7, "14:03:22.007 " },
        StampCase { "hundredths", [](DisplaySettings &s) { s.stampMilliSecondsV18 = true; }, at(14, 3, 22),
            995, "14:03:22.99 " },
        StampCase {
            "seconds", [](DisplaySettings &s) { s.stampMilliSeconds = false; }, at(9, 5, 0), 7, "09:05:00 " },
        StampCase { "dateOnly", [](DisplaySettings &s) { s.stampDate = true, s.stampTime = false; },
            at(9, 5, 0), 7, "05.06.2024 " },
        StampCase { "dateAndTime", [](DisplaySettings &s) { s.stampDate = true; }, at(23, 59, 59), 999,
            "05.06.2024 23:59:59.999 " },
        StampCase { "nothing", [](DisplaySettings &s) { s.stampTime = false; }, at(9, 5, 0), 7, "" },
        StampCase { "millisecondsFromClock", [](DisplaySettings &) {}, at(14, 3, 22), -1, "14:03:22.250 " },
        StampCase { "now", [](DisplaySettings &) {}, QDateTime(), -1, "14:03:20.250 " }),
    [](const auto &info) { return std::string(info.param.name); });

struct HeaderCase
{
    const char *name;
    void (*settings)(DisplaySettings &);
    std::string expected; // HEX window after a header and the byte 01 of direction 1
};

void PrintTo(const HeaderCase &c, std::ostream *out)
{
    printCase(c, out);
}

class Headers : public Renderer, public testing::WithParamInterface<HeaderCase>
{
};

TEST_P(Headers, headerText)
{
    set(GetParam().settings);
    renderer.printHeader(1, false, at(14, 3, 22), 123);
    // The header goes first and a data byte follows, so a case also shows what separates the two,
    // or that nothing does when no header is due.
    print(renderer, 1, bytesOf("\x01"));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(pending(renderer, 1), GetParam().expected);
}

// The direction label depends on a time or date stamp: a new line alone gives a bare "\r\n"
// without "[RX] - ". When the new line is off but a stamp is on, a blank takes the place of the
// break.
INSTANTIATE_TEST_SUITE_P(Renderer, Headers,
    testing::Values(HeaderCase { "newLineAndTime", [](DisplaySettings &) {}, "\r\n14:03:22.123 [RX] - 01 " },
        HeaderCase { "blankInsteadOfNewLine", [](DisplaySettings &s) { s.stampNewLine = false; },
            " 14:03:22.123 [RX] - 01 " },
        HeaderCase { "newLineAloneIsABareBreak",
            [](DisplaySettings &s) { s.stampTime = false, s.stampDate = false; }, "\r\n01 " },
        HeaderCase { "dateAlone", [](DisplaySettings &s) { s.stampTime = false, s.stampDate = true; },
            "\r\n05.06.2024 [RX] - 01 " },
        HeaderCase { "noStampNoHeader",
            [](DisplaySettings &s) { s.stampTime = s.stampDate = s.stampNewLine = false; }, "01 " }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Renderer, headerIsDueOnDirectionChangeForceIntervalAndPause)
{
    set([](DisplaySettings &s) { s.stampNewLine = false, s.stampTime = false, s.stampDate = true; });
    // Counts headers by the bracket of their label. The date stamp is on because without a time or
    // date the label is left out and the count would stay at 0; no data is printed that could add
    // a bracket.
    auto headers = [&] {
        const std::string text = pending(renderer, 1);
        return std::count(text.begin(), text.end(), '[');
    };
    renderer.printHeader(0, false, at(10, 0, 0), 0);
    renderer.printHeader(0, false, at(10, 0, 1), 0);
    EXPECT_EQ(headers(), 1) << "same direction";
    renderer.printHeader(0, true, at(10, 0, 1), 0);
    EXPECT_EQ(headers(), 2) << "forced";
    renderer.printHeader(1, false, at(10, 0, 1), 0);
    EXPECT_EQ(headers(), 3) << "direction change";

    // An interval across midnight measures 200 ms, not a negative time.
    set([](DisplaySettings &s) { s.additionalStampIntervals = true, s.additionalStampIntervalMs = 201; });
    // Forced, so the interval starts from a known header at 23:59:59.900; this is the fourth
    // header.
    renderer.printHeader(1, true, at(23, 59, 59), 900);
    renderer.printHeader(1, false, at(0, 0, 0), 100);
    EXPECT_EQ(headers(), 4) << "200 ms is below the interval of 201";
    set([](DisplaySettings &s) { s.additionalStampIntervalMs = 200; });
    // The call before this one printed nothing, so the interval still runs from 23:59:59.900. The
    // same 200 ms now meets the limit exactly, which shows that reaching it is enough.
    renderer.printHeader(1, false, at(0, 0, 0), 100);
    EXPECT_EQ(headers(), 5) << "200 ms since the last header across midnight";

    // A pause counts from the last data, which every call renews.
    set([](DisplaySettings &s) {
        s.additionalStampIntervals = false, s.additionalStampPause = true, s.additionalStampPauseMs = 1000;
    });
    // Comes 500 ms after the previous call, so no header is due, but it moves the start of the
    // pause to 00:00:00.600.
    renderer.printHeader(1, false, at(0, 0, 0), 600);
    // 900 ms after the previous call, yet 1400 ms after the last header: measuring the pause from
    // the header would wrongly give a sixth one here.
    renderer.printHeader(1, false, at(0, 0, 1), 500);
    EXPECT_EQ(headers(), 5) << "900 ms pause";
    renderer.printHeader(1, false, at(0, 0, 2), 500);
    EXPECT_EQ(headers(), 6) << "1000 ms pause";
}

TEST_F(Renderer, headerWithoutTimeTakesTheClock)
{
    clock.now = QDateTime(QDate(2024, 6, 5), QTime(8, 30, 0, 42));
    // Both parts of the time are left open, so the header has to take 08:30:00 and the 042 ms from
    // the clock.
    renderer.printHeader(1, true, QDateTime(), -1);
    EXPECT_EQ(pending(renderer, 0), "\r\n08:30:00.042 [RX] - ");
}

TEST_F(Renderer, startForgetsTheLastHeader)
{
    renderer.printHeader(1, false, at(10, 0, 0), 0);
    // The second label belongs to direction 1. The next call repeats direction and time, so it
    // gets a header just because startHeaders dropped the memory of the previous one.
    renderer.startHeaders(QStringLiteral("  [A] - "), QStringLiteral("[BBB] - "));
    renderer.printHeader(1, false, at(10, 0, 0), 0);
    EXPECT_EQ(pending(renderer, 0), "\r\n10:00:00.000 [RX] - \r\n10:00:00.000 [BBB] - ");
}

struct AsciiCase
{
    const char *name;
    void (*settings)(DisplaySettings &);
    // A std::string rather than a C string, so that the input can contain a NUL byte.
    std::string bytes;
    std::string expected;
    // One digit per character of the expected text; an empty string skips the colour check.
    std::string colours;
};

void PrintTo(const AsciiCase &c, std::ostream *out)
{
    printCase(c, out);
}

class Ascii : public Renderer, public testing::WithParamInterface<AsciiCase>
{
};

TEST_P(Ascii, windowText)
{
    // Has to come before the case's own change, which then works on settings without stamps.
    noStamps();
    set(GetParam().settings);
    print(renderer, 1, bytesOf(GetParam().bytes));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(pending(renderer, 0), GetParam().expected);
    if (!GetParam().colours.empty()) {
        EXPECT_EQ(pendingColours(renderer, 0), GetParam().colours);
    }
}

// Literals are split after a hex escape because the compiler would read the B in "\x02B" as
// another hex digit. CR LF and LF CR each count as one break and come out as "\r\n", while three
// LFs give three breaks. In the formatted case the input 41 02 42 gives colours 2, 00000, 2, 2:
// the five characters of <STX> are in the comment colour, and the byte itself keeps the colour of
// its direction.
INSTANTIATE_TEST_SUITE_P(Renderer, Ascii,
    testing::Values(AsciiCase { "crLfIsOneBreak", [](DisplaySettings &) {}, "A\r\nB", "A\r\nB", "" },
        AsciiCase { "lfCrIsOneBreak", [](DisplaySettings &) {}, "A\n\rB", "A\r\nB", "" },
        AsciiCase { "loneCrBreaksBeforeNext", [](DisplaySettings &) {}, "A\rB", "A\r\nB", "" },
        AsciiCase { "threeLineFeeds", [](DisplaySettings &) {}, "\n\n\nA", "\r\n\r\n\r\nA", "" },
        AsciiCase { "nulShowsAs127", [](DisplaySettings &) {}, std::string("A\0B", 3),
            "A\x7f"
            "B",
            "" },
        AsciiCase { "highBytesStayCodePageBytes", [](DisplaySettings &) {}, "\x80\xff", "\x80\xff", "" },
        AsciiCase { "controlCharacterRaw", [](DisplaySettings &) {}, "A\x02", "A\x02", "" },
        AsciiCase { "controlCharacterSuppressed", [](DisplaySettings &s) { s.controlCharSuppress = true; },
            "A\x02"
            "B",
            "AB", "" },
        AsciiCase { "namePlainKeepsTheByte",
            [](DisplaySettings &s) { s.controlCharNameInASCII = true, s.plainText = true; },
            "A\x02"
            "B",
            "A<STX>\x02"
            "B",
            "" },
        AsciiCase { "namePlainSuppressed",
            [](DisplaySettings &s) {
                // Suppression drops the control byte itself but not its name, so 41 02 42 gives
                // "A<STX>B".
                s.controlCharNameInASCII = true, s.plainText = true, s.controlCharSuppress = true;
            },
            "A\x02"
            "B",
            "A<STX>B", "" },
        AsciiCase { "nameFormattedInCommentColour",
            [](DisplaySettings &s) { s.controlCharNameInASCII = true; },
            "A\x02"
            "B",
            "A<STX>\x02"
            "B",
            "20000022" },
        AsciiCase { "namesInARowLeaveNoEmptyPieces",
            [](DisplaySettings &s) { s.controlCharNameInASCII = true; }, "\x02\x03", "<STX>\x02<ETX>\x03",
            "000002000002" },
        AsciiCase { "nameOfLineEndBeforeTheBreak",
            [](DisplaySettings &s) { s.controlCharNameInASCII = true, s.plainText = true; }, "A\r\nB",
            "A<CR><LF>\r\nB", "" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Renderer, namesInFormattedOutputAreSeparatePiecesOfTheLog)
{
    noStamps();
    set([](DisplaySettings &s) { s.controlCharNameInASCII = true; });
    print(renderer, 0, bytesOf("\x02\x03"));
    renderer.flushLineBuffers(false);
    // Each piece holds representation, colour and text. The ASCII text is cut wherever the colour
    // changes, and there is no empty data piece between two names; the other representations have
    // no names and arrive in one piece each.
    const std::vector<RecordingLog::Piece> expected = {
        { 0, 0, "<STX>" },
        { 0, 1, "\x02" },
        { 0, 0, "<ETX>" },
        { 0, 1, "\x03" },
        { 1, 1, "02 03 " },
        { 2, 1, "002 003 " },
        { 3, 1, "00000010 00000011 " },
    };
    EXPECT_EQ(log.pieces, expected);
}

TEST_F(Renderer, otherDirectionFlushesThePendingLineAndCompletesItsBreak)
{
    noStamps();
    // The CR stays open because an LF could still follow and belong to the same break. The byte of
    // the other direction settles that, so the ASCII window completes the break in colour 1 before
    // B appears in colour 2.
    print(renderer, 0, bytesOf("A\r"));
    print(renderer, 1, bytesOf("B"));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(pending(renderer, 0), "A\r\nB");
    EXPECT_EQ(pendingColours(renderer, 0), "1112");
    // Hex shows the bytes as they came: the LF added to the ASCII text has no counterpart here, so
    // direction 0 has six characters and direction 1 has three.
    EXPECT_EQ(pending(renderer, 1), "41 0D 42 ");
    EXPECT_EQ(pendingColours(renderer, 1), "111111222");
}

TEST_F(Renderer, sendEngineEndsAPendingLineItself)
{
    noStamps();
    print(renderer, 0, bytesOf("A\r"));
    ClLineBreakDetector &detector = renderer.lineBreakDetector();
    ASSERT_TRUE(detector.lineBreakPending());
    // Resetting the detector makes it forget the CR, so the LF printed next is not taken as the
    // second half of the same break. appendLineBreak then ends the line explicitly, which gives
    // two breaks in total.
    detector.reset();
    renderer.appendLineBreak();
    print(renderer, 0, bytesOf("\nB"));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(pending(renderer, 0), "A\r\n\r\nB") << "the LF after the reset is a line end of its own";
}

TEST_F(Renderer, pendingBytesAreOutputBeforeTheLimitIsPassed)
{
    noStamps();
    // Collects the lengths of the hex pieces, since piece boundaries show when the buffer was
    // output. A byte takes three characters, so 8000 bytes make a piece of 24000.
    auto hexPieceSizes = [&] {
        std::vector<size_t> sizes;
        for (const auto &piece : log.pieces)
            if (piece.representation == 1)
                sizes.push_back(piece.text.size());
        return sizes;
    };
    print(renderer, 1, bytesOf(std::string(8000, 'x')));
    // 8000 and 300 bytes together would pass the limit, so the pending 8000 go out first as a
    // piece of their own and are not topped up from the new data.
    print(renderer, 1, bytesOf(std::string(300, 'x')));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(hexPieceSizes(), (std::vector<size_t> { 3 * 8000, 3 * 300 }));

    log.pieces.clear();
    print(renderer, 1, bytesOf(std::string(8000, 'x')));
    // 8202 bytes in total still fit, so both calls end up in a single piece of 24606 characters.
    print(renderer, 1, bytesOf(std::string(202, 'x')));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(hexPieceSizes(), (std::vector<size_t> { 3 * 8202 }));
}

TEST_F(Renderer, callLargerThanTheBuffersIsRenderedWhole)
{
    noStamps();
    std::string bytes(20000, 'x');
    // A different last byte shows that the tail of the oversized call arrives, which a check of
    // the length alone could not tell from repeated data.
    bytes.back() = 'y';
    print(renderer, 1, bytesOf(bytes));
    renderer.flushLineBuffers(false);
    const std::string hex = log.text(1);
    ASSERT_EQ(hex.size(), 3u * 20000);
    EXPECT_EQ(hex.substr(hex.size() - 6), "78 79 ");
    // Binary takes eight digits and a blank per byte, the longest form of the four, so it puts the
    // greatest demand on the output size.
    EXPECT_EQ(log.text(3).size(), 9u * 20000);
    EXPECT_EQ(log.text(0), bytes);
}

TEST_F(Renderer, elementsOutsideBytesAndTheEndMarkerAreSkipped)
{
    noStamps();
    // Values outside 0 to 255 and the special element produce no output. The -1 at index 1 does
    // not end the data either, since 0x42 and 0x43 after it are still printed.
    const std::vector<SequenceElement> data = { 0x41, -1, SpecialCharacter::AnyByte, 256, 0x42, 0x43, -1 };
    // The range reaches past both ends of the vector and has to be limited to the elements that
    // exist.
    renderer.printAndLogIntCommData(1, false, data, -5, 100);
    renderer.flushLineBuffers(false);
    EXPECT_EQ(pending(renderer, 1), "41 42 43 ");
    EXPECT_EQ(pending(renderer, 2), "065 066 067 ");

    // Both bounds are inclusive: from 4 to 4 is the single element 0x42.
    renderer.printAndLogIntCommData(1, false, data, 4, 4);
    renderer.flushLineBuffers(false);
    EXPECT_EQ(pending(renderer, 1), "41 42 43 42 ");
}

TEST_F(Renderer, messagesGoToEveryWindowInTheCommentColour)
{
    noStamps();
    set([](DisplaySettings &s) { s.commWindowModeEnabled = { true, true, false, false }; });
    // Leaves a line with an open CR, so the first message has to output it and complete its break
    // before its own text.
    print(renderer, 1, bytesOf("A\r"));
    // With true the text is set off by blanks: "note" becomes " note ". A text that ends in a line
    // break gets only the leading blank, and with false it stays unchanged.
    renderer.printMessage(QStringLiteral("note"), true);
    renderer.printMessage(QStringLiteral("line\r\n"), true);
    renderer.printMessage(QStringLiteral("as is"), false);
    EXPECT_EQ(pending(renderer, 0), "A\r\n note  line\r\nas is");
    EXPECT_EQ(pending(renderer, 1), "41 0D  note  line\r\nas is");
    // "41 0D " accounts for the six 2s. The three messages follow with 6, 7 and 5 characters,
    // together the 18 zeros.
    EXPECT_EQ(pendingColours(renderer, 1), "222222" + std::string(18, '0'));
    // The text holds no "01000001" for the A: data is not rendered for this representation, but
    // messages reach its log all the same.
    EXPECT_EQ(log.text(3), " note  line\r\nas is") << "a disabled window's representation is still logged";
    EXPECT_EQ(pending(renderer, 3), "");
}

TEST_F(Renderer, plainOutputKeepsNoColourCodes)
{
    noStamps();
    set([](DisplaySettings &s) { s.plainText = true; });
    print(renderer, 1, bytesOf("AB"));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(pending(renderer, 0), "AB");
    EXPECT_NE(pendingColours(renderer, 0), "22");
}

TEST_F(Renderer, disabledWindowIsLoggedWhenItsLogIsOn)
{
    noStamps();
    set([](DisplaySettings &s) { s.commWindowModeEnabled = { true, false, true, true }; });
    log.logging = true;
    log.logged = { false, true, false, false };
    // The log's switches are plain fields of the fake, so a change to them takes effect only after
    // the renderer is told to work out again which representations it renders.
    renderer.updateActiveRepresentations();
    print(renderer, 1, bytesOf("A"));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(pending(renderer, 1), "");
    EXPECT_EQ(log.text(1), "41 ");
    EXPECT_EQ(pending(renderer, 2), "065 ");
}

TEST_F(Renderer, windowsDisabledWhileLoggingGetNothingAndOnlyLoggedRepresentationsRender)
{
    noStamps();
    log.logging = true;
    log.windowsDisabled = true;
    log.logged = { false, true, false, false };
    renderer.updateActiveRepresentations();
    print(renderer, 1, bytesOf("A"));
    // The message also releases the pending A, so no flush is needed before the checks.
    renderer.printMessage(QStringLiteral("m"), false);
    for (int representation = 0; representation < 4; ++representation)
        EXPECT_EQ(pending(renderer, representation), "") << representation;
    // Representation 0 is neither shown nor logged, so the A is missing, but the message still
    // gets through.
    EXPECT_EQ(log.text(0), "m");
    EXPECT_EQ(log.text(1), "41 m");
    EXPECT_EQ(log.text(2), "m");
}

TEST_F(Renderer, representationTurnedOnWhilePendingShowsOnlyItsOwnBytes)
{
    noStamps();
    set([](DisplaySettings &s) { s.commWindowModeEnabled = { true, false, false, false }; });
    // These two bytes wait in the buffer while hex is off. Switching hex on later must not render
    // them afterwards, nor disturb the ASCII text that does contain them.
    print(renderer, 0, bytesOf("AB"));
    log.logging = true;
    log.logged = { false, true, false, false };
    renderer.updateActiveRepresentations();
    print(renderer, 0, bytesOf("C"));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(log.text(1), "43 ");
    EXPECT_EQ(log.text(0), "ABC");

    // Turning the log off again stops hex at once: D reaches ASCII but no longer the hex text.
    log.logging = false;
    renderer.updateActiveRepresentations();
    print(renderer, 0, bytesOf("D"));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(log.text(1), "43 ");
    EXPECT_EQ(log.text(0), "ABCD");
}

TEST_F(Renderer, markedChunkIsOutputAtOnceWithTheMarkOnItsLastCharacter)
{
    noStamps();
    print(renderer, 1, bytesOf("AB"));
    // No flush follows: the marked call itself releases the pending AB and then its own bytes.
    print(renderer, 1, bytesOf("C\r\n"), true);
    EXPECT_EQ(pending(renderer, 1), "41 42 43 0D 0A ");
    const SnapshotWindowState &hex = renderer.windowBuffer(1).snapshot();
    // The hex text has 15 characters, so index 14 is the blank after "0A"; the mark covers that
    // final character, not the digits.
    EXPECT_EQ(hex.markStart, 14);
    EXPECT_EQ(hex.markLength, 1);
    EXPECT_EQ(renderer.windowBuffer(0).snapshot().markStart, 4) << "the LF of the line break";
}

// Counts status refreshes so that a second trigger, which must have no effect, can be told from
// the first.
class RecordingMainWindow : public NullMainWindowServices
{
public:
    int statusRefreshes = 0;
    void setMainScreenDisplayStatus() override { ++statusRefreshes; }
};

class CountingControls : public CommWindowControls
{
public:
    int emptied = 0;
    void emptyWindowControls() override { ++emptied; }
};

TEST_F(Renderer, snapshotTriggersOnceAndAsksToStopWhenAWindowIsFull)
{
    noStamps();
    set([](DisplaySettings &s) { s.commWindowModeEnabled = { true, true, false, false }; });
    RecordingMainWindow mainWindow;
    ScopedInstall<MainWindowServices> installed(mainWindow);
    CountingControls controls;
    renderer.setWindowControls(&controls);

    // Arming alone leaves the capacity at 64000; the first trigger doubles it to 128000, empties
    // the window controls and refreshes the status.
    engine.snapshotArmed = true;
    EXPECT_EQ(renderer.windowCapacity(), 64000);
    renderer.triggerSnapshot();
    renderer.triggerSnapshot();
    EXPECT_EQ(controls.emptied, 1);
    EXPECT_EQ(mainWindow.statusRefreshes, 1);
    EXPECT_EQ(renderer.windowCapacity(), 128000);

    // 21333 bytes make 63999 hex characters, one short of 64000, so the snapshot is not full yet.
    // The next byte adds three and passes the limit.
    print(renderer, 1, bytesOf(std::string(21333, 'x')));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(renderer.windowBuffer(1).snapshot().charsSinceTrigger, 63999);
    EXPECT_EQ(renderer.windowBuffer(3).snapshot().charsSinceTrigger, 0) << "a disabled window counts nothing";
    EXPECT_FALSE(renderer.snapshotFull());
    print(renderer, 1, bytesOf("x"));
    renderer.flushLineBuffers(false);
    EXPECT_TRUE(renderer.snapshotFull());
    // However long output goes on before the stop, the count stays past the limit.
    renderer.windowBuffer(1).snapshot().charsSinceTrigger = std::numeric_limits<int32_t>::max() - 5;
    // Four bytes add 12 hex characters where only 5 are left below the largest int32_t. The count
    // must not wrap to a negative value, or a full snapshot would look unfilled.
    print(renderer, 1, bytesOf("xxxx"));
    renderer.flushLineBuffers(false);
    EXPECT_TRUE(renderer.snapshotFull());

    engine.snapshotArmed = false; // the stop
    EXPECT_FALSE(renderer.snapshotFull());
    // The controls are local to this test while the renderer belongs to the fixture and lives
    // longer, so its pointer has to be cleared before they go out of scope.
    renderer.setWindowControls(nullptr);
}

TEST_F(Renderer, waitingSnapshotKeepsTheNewestHalfOfTheCapacity)
{
    noStamps();
    // Armed but not triggered, so the window is trimmed while it waits.
    engine.snapshotArmed = true;
    print(renderer, 1, bytesOf(std::string(30000, 'x')));
    renderer.flushLineBuffers(false);
    const int32_t hex = renderer.windowBuffer(1).length();
    EXPECT_LE(hex, 64000);
    // 30000 bytes make 90000 hex characters. The length after trimming may lie anywhere from 48000
    // to 64000, so the test does not depend on the exact amount cut off at a time.
    EXPECT_GT(hex, 64000 - 16000 - 1);
    EXPECT_EQ(log.text(1).size(), 90000u) << "the logs are written as always";
}

} // namespace

// A report breaks the run of data: what follows gets its channel and time again, also where it
// continues the direction before the report.
TEST_F(Renderer, dataAfterAReportOfTheEngineStartWithAHeader)
{
    // Makes the renderer the installed display, so that the report printed through the engine ends
    // up in the same windows as the data.
    ScopedInstall<CommDisplay> installedRenderer { renderer };
    clock.now = QDateTime(QDate(2024, 6, 5), QTime(10, 0, 2));
    renderer.printHeader(1, false, at(10, 0, 0), 0);
    print(renderer, 1, bytesOf("ab"));
    engine.printReport(QStringLiteral("Input data queue overflow on COM5\r\n"));
    // Same direction, not forced and with no interval set: the header appears only because the
    // report came in between. Of the two breaks before 10:00:03, the first ends the report and the
    // second belongs to this header.
    renderer.printHeader(1, false, at(10, 0, 3), 0);
    print(renderer, 1, bytesOf("cd"));
    renderer.flushLineBuffers(false);
    EXPECT_EQ(pending(renderer, 0),
        "\r\n10:00:00.000 [RX] - ab \r\n\r\n10:00:02.000  TESSALINE reports: Input data queue overflow on "
        "COM5\r\n\r\n10:00:03.000 [RX] - cd");
}
