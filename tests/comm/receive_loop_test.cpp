// The receive loop over the library's receive queue: records written into the queue of the loaded
// libcorvalib.so with the time and status a worker gives them, read by the engine, reported,
// matched (a scripted matcher here) and handed to a recording display in order.

#include "tests/comm/engine_test_support.h"
#include "tests/comm/receive_test_support.h"

using namespace tess::test;

namespace {

using Offer = ScriptedMatchEngine::Offer;

// Pushes records with a chosen queue number, status word and text, lets receiveLoop work through
// them, and compares what was shown with what was offered to the matcher. The two are checked
// apart because display filters, line errors and text notes affect them differently. An Offer
// holds the element, the one before it in the same record or -1, the direction counted from 0, and
// the time in units of 10 ms or -1 for a pause tick. Where a test needs a match, its onOffer
// function returns true and sets the pending comment, snapshot or header itself.
constexpr SequenceElement pauseTick = SpecialCharacter::Delay;

// Builds the line that the display logs for an error report: cause and explanation each end with a
// line break, and RecordingDisplay::report adds the engine's own wording.
QString report(const QString &cause, const QString &explanation)
{
    return QStringLiteral("message ")
        + RecordingDisplay::report(cause + QStringLiteral("\r\n") + explanation + QStringLiteral("\r\n"));
}

const QString tooSlow = QStringLiteral("Tessaline/PC is too slow, some packets have been dropped.");

class ReceiveLoop : public EngineTestWith<ScriptedMatchEngine>
{
protected:
    // Outside Monitoring the tests push received data on queue 2, and the engine shows them as
    // direction 1 and names COM5 in their errors. COM16 comes into play after monitoring(), when
    // queue 1 belongs to COM5 and queue 2 to COM16.
    ReceiveLoop()
    {
        settings.CommChannelA = QStringLiteral("COM5");
        settings.CommChannelB = QStringLiteral("COM16");
        configure();
    }

    void monitoring()
    {
        settings.CommType = 1;
        configure();
    }

    // One call that finds records; the output it gave.
    QStringList receive()
    {
        // Both logs are cleared so that a result covers this call alone. Other engine state, such
        // as a lost channel, carries over from one call to the next.
        display.output.clear();
        communication.offers.clear();
        // False means that records were found; an empty queue gives true, so this helper must not
        // be used without a push before it.
        EXPECT_FALSE(communication.receiveLoop());
        return display.output;
    }

    RxQueueWriter queue;
};

TEST_F(ReceiveLoop, anEmptyQueueGivesPauseTicksChannel1FirstAndOnlyInMonitoring)
{
    const Offer tick0 { pauseTick, -1, 0, -1 };
    const Offer tick1 { pauseTick, -1, 1, -1 };
    EXPECT_TRUE(communication.receiveLoop());
    EXPECT_EQ(communication.offers, std::vector<Offer> { tick1 });

    monitoring();
    // receive() would do this clearing, but it expects records, so these calls go to receiveLoop
    // directly.
    communication.offers.clear();
    EXPECT_TRUE(communication.receiveLoop());
    EXPECT_EQ(communication.offers, (std::vector<Offer> { tick0, tick1 }));
    EXPECT_TRUE(display.output.isEmpty());
}

TEST_F(ReceiveLoop, aSequenceCompletedByAPauseTickHasItsSnapshotCommentAndHeader)
{
    // Any offer counts as a match here, and with an empty queue the only one is the pause tick of
    // direction 1. There are no data to show first, so the snapshot is followed at once by the
    // comment.
    communication.onOffer = [](ScriptedMatchEngine &engine, const Offer &) {
        engine.snapshotPending = true;
        engine.pendingCommentText = QStringLiteral("gap seen");
        engine.headerAfterComment = true;
        return true;
    };
    EXPECT_TRUE(communication.receiveLoop());
    EXPECT_EQ(
        display.output, QStringList({ QStringLiteral("snapshot"), QStringLiteral("message gap seen") }));
    EXPECT_TRUE(communication.pendingCommentText.isEmpty());
    // headerAfterComment has been turned into a forced header, which waits for the next data.
    EXPECT_TRUE(communication.forceHeader);
}

TEST_F(ReceiveLoop, recordsAreShownWithTheirStampAndEveryElementIsOffered)
{
    ASSERT_EQ(queue.push(2, 0x0A00, "ab"), 2);
    // A record starts afresh for the matcher's view of the element before: 'c' is offered with -1,
    // not with the 'b' that ended the previous record.
    ASSERT_EQ(queue.push(2, 0, "c"), 1);
    const QStringList output = receive();
    EXPECT_EQ(output,
        QStringList({ QStringLiteral("header 1 10:20:30.400"), QStringLiteral("data 1 ab"),
            QStringLiteral("header 1 10:20:30.400"), QStringLiteral("data 1 c") }));
    const int32_t t = RxQueueWriter::time10ms;
    // Once the queue is empty the same call ends with a pause tick, which has no time of its own.
    EXPECT_EQ(communication.offers,
        (std::vector<Offer> {
            { 'a', -1, 1, t }, { 'b', 'a', 1, t }, { 'c', -1, 1, t }, { pauseTick, -1, 1, -1 } }));
    EXPECT_EQ(communication.recordDate, QDateTime(QDate(2024, 5, 17), QTime(10, 20, 30)));
    EXPECT_EQ(communication.recordMs, 400);
    // Received data are activity of direction 1; the lamps read the last record's status word.
    EXPECT_EQ(communication.channelActivity, (std::array<bool, 2> { false, true }));
    // The second record's status of 0 has replaced the 0x0A00 of the first. The single record
    // below shows that the word is really kept.
    EXPECT_EQ(communication.lineStatusWord(), 0);
    ASSERT_EQ(queue.push(2, 0x0A00, "d"), 1);
    receive();
    EXPECT_EQ(communication.lineStatusWord(), 0x0A00);
}

TEST_F(ReceiveLoop, lineErrorsAreReportedInTheirOrderAndSomeDropTheData)
{
    // These texts are in the order in which the engine gives them when several bits are set:
    // 0x0020, then 0x0002, 0x0001 and 0x0008.
    const QString ioError = report(QStringLiteral("General I/O error on COM5"),
        QStringLiteral("General error while accessing the communication port"));
    const QString overrun = report(QStringLiteral("COM port overrun on COM5"),
        QStringLiteral(
            "The COM device reports lost bytes. Possible cause: FiFo buffer has been disabled by user."));
    const QString overflow = report(QStringLiteral("Input buffer overflow on COM5"), tooSlow);
    const QString frameError = report(QStringLiteral("Frame Error on COM5"),
        QStringLiteral("Check your serial port settings (baud rate, data bits, ...)"));
    const QString header = QStringLiteral("header 1 10:20:30.400");
    const QString data = QStringLiteral("data 1 xy");
    struct Case
    {
        uint16_t status;
        bool showFrameErrors;
        QStringList output;
    };
    // The order of the rows matters, because the fixture lives through all of them. The last row
    // expects no I/O error only because the row before has already marked the port as lost; its
    // overrun is still reported.
    const Case cases[] = {
        { 0x0001 | 0x0002, false, { overrun, overflow } },
        { 0x0001, false, { overflow } },
        // Framing and parity errors keep the data; framing is reported only when asked for.
        { 0x0008, true, { frameError, header, data } },
        { 0x0008, false, { header, data } },
        { 0x0004, true, { header, data } },
        { 0x0008 | 0x0002, true, { overrun, frameError } },
        { 0x0001 | 0x0002 | 0x0020, false, { ioError, overrun, overflow } },
        // The loss of the port is told once, however often its worker says so.
        { 0x0020 | 0x0002, false, { overrun } },
    };
    for (const Case &c : cases) {
        ProgramSettings::showFrameErrors = c.showFrameErrors;
        ASSERT_EQ(queue.push(2, c.status, "xy"), 2);
        EXPECT_EQ(receive(), c.output) << c.status;
        // Dropped data are not matched either.
        EXPECT_EQ(communication.offeredElements().size(), c.output.contains(data) ? 2u : 0u) << c.status;
    }
}

// A worker says again and again that its device is gone; the first record of the channel that
// is no such report (data here, the return entry of a COM worker) says it is back. Each channel
// has its own loss, and text notes are nobody's.
TEST_F(ReceiveLoop, aLostChannelIsReportedOnceAndItsReturnOnce)
{
    monitoring();
    const QString lost = report(QStringLiteral("General I/O error on COM16"),
        QStringLiteral("General error while accessing the communication port"));
    const QString back = report(QStringLiteral("Communication port COM16 is back"),
        QStringLiteral("The port was opened again with its settings"));
    ASSERT_EQ(queue.push(2, 0x0020, "x"), 1);
    ASSERT_EQ(queue.push(2, 0x0020, "x"), 1);
    ASSERT_EQ(queue.push(1, 0, "a"), 1);
    // The note comes after channel 2 was lost and carries no error, yet the channel must stay
    // lost. The data of channel 1 just before it must not bring channel 2 back either.
    ASSERT_EQ(queue.push(100, 0, "note"), 4);
    EXPECT_EQ(receive(),
        QStringList({ lost, QStringLiteral("header 0 10:20:30.400"), QStringLiteral("data 0 a") }));
    EXPECT_FALSE(communication.channelLost(1));
    EXPECT_TRUE(communication.channelLost(2));

    // The loss is still known from the previous call, so this third report adds nothing to the
    // output.
    ASSERT_EQ(queue.push(2, 0x0020, "x"), 1);
    ASSERT_EQ(queue.push(2, 0, "y"), 1);
    ASSERT_EQ(queue.push(2, 0, "z"), 1);
    const QStringList output = receive();
    EXPECT_EQ(output.count(lost), 0);
    EXPECT_EQ(output.count(back), 1);
    // The return is told before the data that revealed it, and the following record "z" does not
    // repeat it.
    EXPECT_EQ(output.first(), back);
    EXPECT_FALSE(communication.channelLost(2));
}

// Queue 2 is named COM16 here, while the same queue outside Monitoring is reported as COM5.
TEST_F(ReceiveLoop, inMonitoringEachChannelIsNamedForItsOwnErrors)
{
    monitoring();
    ASSERT_EQ(queue.push(1, 0x0002, "a"), 1);
    ASSERT_EQ(queue.push(2, 0x0001, "b"), 1);
    EXPECT_EQ(receive(),
        QStringList({ report(QStringLiteral("COM port overrun on COM5"),
                          QStringLiteral("The COM device reports lost bytes. Possible cause: FiFo buffer has "
                                         "been disabled by user.")),
            report(QStringLiteral("Input buffer overflow on COM16"), tooSlow) }));
}

TEST_F(ReceiveLoop, theAccessorysOwnOverflowIsItsBufferAndEmptiesTheQueue)
{
    settings.CommType = 1;
    settings.CommChannelA = QStringLiteral("WTP0");
    settings.CommChannelB = QStringLiteral("WTP1");
    configure();
    ASSERT_TRUE(communication.isKestroTapMonitoring());
    // Queue 0 carries the status of the accessory itself, not of one of its channels, so the
    // report names no port.
    ASSERT_EQ(queue.push(0, 0x0001, "s"), 1);
    ASSERT_EQ(queue.push(1, 0, "lost with the buffer"), 20);
    EXPECT_EQ(receive(),
        QStringList({ report(QStringLiteral("Tap Kestro / Wendel-Tap buffer overflow "), tooSlow) }));
    // The record on queue 1 carried no error, but it was neither shown nor left waiting: the
    // overflow discards whatever is still in the queue.
    EXPECT_EQ(communication.rxQueueStatus(), 0);
}

TEST_F(ReceiveLoop, breakAndLineChangesBecomeElementsBeforeTheDataButAreNotShown)
{
    constexpr SequenceElement lineControl = SpecialCharacter::LineControl;
    // LineControl is followed by a second element with the line state: 0x0A00 shifted right by
    // nine bits is the 5 expected below.
    constexpr SequenceElement breakElement = SpecialCharacter::Break;
    // Lines changed (0x80) to CTS and DCD on (0x0A00: state 5), with a break (0x10).
    constexpr uint16_t status = 0x0A00 | 0x0080 | 0x0010;
    struct Case
    {
        bool useBreak;
        bool useLineControl;
        uint16_t status;
        std::vector<SequenceElement> offered;
    };
    // Both bits and both switches are needed: a switch turned off hides its element though the bit
    // is set, and the last row has the switches on but neither 0x80 nor 0x10 in the status.
    const Case cases[] = {
        { true, true, status, { lineControl, 5, breakElement, 'a', 'b' } },
        { true, false, status, { breakElement, 'a', 'b' } },
        { false, true, status, { lineControl, 5, 'a', 'b' } },
        { false, false, status, { 'a', 'b' } },
        { true, true, 0x0A00, { 'a', 'b' } },
    };
    for (const Case &c : cases) {
        communication.receiveSeqsUseBreak = c.useBreak;
        communication.receiveSeqsUseLineControl = c.useLineControl;
        ASSERT_EQ(queue.push(2, c.status, "ab"), 2);
        EXPECT_EQ(
            receive(), QStringList({ QStringLiteral("header 1 10:20:30.400"), QStringLiteral("data 1 ab") }));
        EXPECT_EQ(communication.offeredElements(), c.offered) << c.useBreak << c.useLineControl << c.status;
        // The whole status word is kept for the lamps, whichever elements the switches let
        // through.
        EXPECT_EQ(communication.lineStatusWord(), static_cast<int16_t>(c.status));
    }
}

TEST_F(ReceiveLoop, theContentFilterDecidesWhichDataAreShownButAForcedHeaderComesAnyway)
{
    monitoring();
    const QString header1 = QStringLiteral("header 0 10:20:30.400");
    const QString header2 = QStringLiteral("header 1 10:20:30.400");
    struct Case
    {
        int32_t filter;
        QStringList output;
    };
    // Filter 0 shows both directions, 1 only the first, 2 only the second and 3 neither.
    const Case cases[] = {
        { 0, { header1, QStringLiteral("data 0 one"), header2, QStringLiteral("data 1 two") } },
        { 1, { header1, QStringLiteral("data 0 one") } },
        { 2, { header2, QStringLiteral("data 1 two") } },
        { 3, {} },
    };
    for (const Case &c : cases) {
        ProgramSettings::commDisplayMode = c.filter;
        ASSERT_EQ(queue.push(1, 0, "one"), 3);
        ASSERT_EQ(queue.push(2, 0, "two"), 3);
        EXPECT_EQ(receive(), c.output) << c.filter;
        // Three elements from each record: matching goes on with data that the filter hides.
        EXPECT_EQ(communication.offeredElements().size(), 6u);
    }

    // Each record of a packet channel starts on a header line of its own, data shown or not.
    communication.packetModeChannel2 = true;
    // The filter is still 3 from the last row, so the forced header is the only output this record
    // can give.
    ASSERT_EQ(queue.push(2, 0, "two"), 3);
    EXPECT_EQ(receive(), QStringList({ QStringLiteral("header 1 forced 10:20:30.400") }));
    // Showing the header used up the request, so the next data are not forced onto a new line by
    // it.
    EXPECT_FALSE(communication.forceHeader);
}

TEST_F(ReceiveLoop, aMatchInTheMiddleShowsTheDataUpToItThenItsCommentThenTheRest)
{
    // Traced for "abcd": 'a' gives no match, 'b' does, so "ab" is shown as marked and the comment
    // follows it. The header flag is set to false again for the other elements, so only this match
    // forces a header, the one before "cd".
    communication.onOffer = [](ScriptedMatchEngine &engine, const Offer &offer) {
        engine.headerAfterComment = offer.element == 'b';
        if (offer.element != 'b')
            return false;
        engine.pendingCommentText = QStringLiteral("seen ab");
        engine.snapshotPending = true;
        return true;
    };
    ASSERT_EQ(queue.push(2, 0, "abcd"), 4);
    // The snapshot is taken before the matching data are shown, although the comment has to wait
    // until after them.
    EXPECT_EQ(receive(),
        QStringList({ QStringLiteral("snapshot"), QStringLiteral("header 1 10:20:30.400"),
            QStringLiteral("data 1 marked ab"), QStringLiteral("message seen ab"),
            QStringLiteral("header 1 forced 10:20:30.400"), QStringLiteral("data 1 cd") }));
    EXPECT_EQ(display.messages.back().pad, true);
    EXPECT_FALSE(communication.snapshotPending);
}

TEST_F(ReceiveLoop, textNotesOfTheAccessoryAreReportsAndFillTheStatusBarTexts)
{
    settings.CommType = 1;
    settings.CommChannelA = QStringLiteral("WTP0");
    settings.CommChannelB = QStringLiteral("WTP1");
    configure();
    // These headers are put in front of a scan result, so the expected text shows which channel it
    // was filed under.
    communication.channelHeader1 = QStringLiteral("[WTP0] - ");
    communication.channelHeader2 = QStringLiteral("[WTP1] - ");
    struct Case
    {
        int16_t queueNumber;
        std::string note;
        QStringList output;
        QString scan1, scan2, version;
    };
    // Queue 101 stands for direction 0 and scan1, queue 102 for direction 1 and scan2. In the
    // second row the text after the prefix is "9600 8N1" and the carriage return turned into a
    // blank, which gives "[WTP1] - 9600 8N1 ".
    const Case cases[] = {
        // Control characters become blanks, bytes above 127 the characters of the code page.
        { 101, "Hello\tTap \xE9\r",
            { QStringLiteral("header 0 forced 10:20:30.400"),
                QStringLiteral("message TESSALINE reports: Hello Tap \u00E9 ") },
            {}, {}, {} },
        { 102, "KESTROSCAN results: 9600 8N1\r",
            { QStringLiteral("header 1 forced 10:20:30.400"),
                QStringLiteral("message TESSALINE reports: KESTROSCAN results: 9600 8N1 ") },
            {}, QStringLiteral("[WTP1] - 9600 8N1 "), {} },
        // The result follows its prefix wherever that stands in the note.
        { 101, "DTE KESTROSCAN results: 19200 7E1",
            { QStringLiteral("header 0 forced 10:20:30.400"),
                QStringLiteral("message TESSALINE reports: DTE KESTROSCAN results: 19200 7E1") },
            QStringLiteral("[WTP0] - 19200 7E1"), {}, {} },
        // Queue 100 is neither headed nor shown, but still read.
        { 100, "KESTROVERSION: 25\r", {}, {}, {}, QStringLiteral("25 ") },
    };
    for (const Case &c : cases) {
        // A result stays until another replaces it, so without clearing, the empty texts expected
        // in later rows would fail on the values of earlier ones.
        communication.kestroScanResult1.clear();
        communication.kestroScanResult2.clear();
        communication.kestroFirmwareVersion.clear();
        ASSERT_GT(queue.push(c.queueNumber, 0, c.note), 0);
        EXPECT_EQ(receive(), c.output) << c.note;
        EXPECT_EQ(communication.kestroScanResult1, c.scan1) << c.note;
        EXPECT_EQ(communication.kestroScanResult2, c.scan2) << c.note;
        EXPECT_EQ(communication.kestroFirmwareVersion, c.version) << c.note;
        // A note's words are no data: nothing of it is matched.
        EXPECT_TRUE(communication.offeredElements().empty()) << c.note;
    }
    // The version refreshed the status bar's links.
    EXPECT_EQ(window.clickLabelRefreshes, 1);
}

// With a PROXY configured but no pair connected, the loop returns true as if the queue were empty
// and does not even offer a pause tick.
TEST_F(ReceiveLoop, anUnpairedProxyLeavesTheQueueAlone)
{
    communication.proxyOnChannel1 = true;
    ASSERT_EQ(queue.push(2, 0, "kept"), 4);
    EXPECT_TRUE(communication.receiveLoop());
    EXPECT_TRUE(communication.offers.empty());
    // The status of 1 shows that the record is still waiting; it was 0 for the emptied queue of
    // the accessory test.
    EXPECT_EQ(communication.rxQueueStatus(), 1);

    // Setting the flag is enough: the record pushed earlier is now read and shown, so nothing
    // received before the pairing is lost.
    communication.proxyPairConnected = true;
    EXPECT_EQ(
        receive(), QStringList({ QStringLiteral("header 1 10:20:30.400"), QStringLiteral("data 1 kept") }));
}

} // namespace
