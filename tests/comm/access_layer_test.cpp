// The engine's access layer: the time base with its midnight rules, and the routes to the
// program's own channels and library or to an attached outside driver (a fake here, as no such
// driver exists on this platform).

#include "binding/modDLLSupport.h"
#include "tests/comm/engine_test_support.h"

using namespace tess::test;

namespace {

class AccessLayer : public EngineTest
{
protected:
    ~AccessLayer() override { modDLLSupport::hiresTimeStamp = {}; }

    // Attaches the fake driver with both channels.
    void attach()
    {
        ASSERT_TRUE(communication.attachExternalDriver());
        script.calls.clear();
    }

    ScopedFakeDriver fakeDriver { script };
};

TEST_F(AccessLayer, elapsedTimeWrapsAtMidnightOnlyBelowASecondBack)
{
    struct Case
    {
        int32_t start;
        CorvalibSystemTime reading;
        int32_t elapsed;
    };
    const Case cases[] = {
        // Half a second before midnight to 200 ms after it.
        { 86400000 - 500, { 2024, 1, 2, 2, 0, 0, 0, 200 }, 700 },
        // A reading slightly before the start is no day.
        { 43200500, { 2024, 1, 1, 1, 12, 0, 0, 0 }, -500 },
        { 43201000, { 2024, 1, 1, 1, 12, 0, 0, 0 }, -1000 },
        { 43201001, { 2024, 1, 1, 1, 12, 0, 0, 0 }, 86400000 - 1001 },
        { 0, { 2024, 1, 1, 1, 1, 2, 3, 4 }, 3723004 },
    };
    for (const Case &c : cases) {
        clock.reading = c.reading;
        EXPECT_EQ(communication.elapsedMs(c.start, false), c.elapsed) << c.start;
    }
}

TEST_F(AccessLayer, theTimeBaseKeepsTheLastReadingWhenCachedAndTheDateWhenInvalid)
{
    EXPECT_EQ(communication.updateTimeBase(false), 4);
    EXPECT_EQ(communication.currentDateTime, QDateTime(QDate(2024, 5, 17), QTime(10, 20, 30)));
    EXPECT_EQ(communication.currentMilliseconds, 400);
    EXPECT_EQ(communication.msOfDay, 37230400);

    // Cached: the clock is not read, the values come from the last reading.
    clock.reading.second = 31;
    modDLLSupport::hiresTimeStamp.milliseconds = 999;
    EXPECT_EQ(communication.updateTimeBase(true), -1);
    EXPECT_EQ(communication.msOfDay, 37230999);
    EXPECT_EQ(communication.elapsedMs(37230000, true), 999);

    // A reading that is no date keeps the date and time of the previous one.
    clock.reading = { 2024, 2, 0, 30, 25, 0, 0, 5 };
    EXPECT_EQ(communication.updateTimeBase(false), 4);
    EXPECT_EQ(communication.currentDateTime, QDateTime(QDate(2024, 5, 17), QTime(10, 20, 30)));
    EXPECT_EQ(communication.currentMilliseconds, 5);

    // A clock that cannot be read leaves everything and says 0.
    clock.clockState = 0;
    clock.reading = { 2030, 1, 0, 1, 1, 1, 1, 1 };
    EXPECT_EQ(communication.updateTimeBase(false), 0);
    EXPECT_EQ(communication.currentMilliseconds, 5);
}

TEST_F(AccessLayer, theOwnRouteReachesTheProgramsChannels)
{
    EXPECT_EQ(communication.channelByNumber(1), communication.channel1());
    EXPECT_EQ(communication.channelByNumber(2), communication.channel2());
    EXPECT_EQ(communication.channelByNumber(0), nullptr);
    EXPECT_EQ(communication.channelByNumber(3), nullptr);
    EXPECT_EQ(communication.channel1Name(), QStringLiteral("COM1"));
    EXPECT_EQ(communication.channel2Type(), ChannelType::Com);

    const std::vector<SequenceElement> data { 'a', 'b', -1 };
    EXPECT_FALSE(communication.transmitData(2, data, 0, 1));
    // A closed channel refuses.
    EXPECT_FALSE(communication.transmitData(0, data, 0, 1));
    EXPECT_TRUE(script.calls.empty());
}

TEST_F(AccessLayer, theDriverRouteCarriesChannelsQueueAndClock)
{
    attach();
    EXPECT_EQ(communication.channelByNumber(1), communication.externalChannel1.get());
    EXPECT_EQ(communication.channelByNumber(2), communication.externalChannel2.get());
    communication.externalChannel2->setChannelSettings(QStringLiteral("server:5000"));
    EXPECT_EQ(communication.channel2Name(), QStringLiteral("SERVER:5000"));
    EXPECT_EQ(communication.channel2Type(), ChannelType::TcpServer);

    // A block goes out as a copy of its own, ended by -1.
    const std::vector<SequenceElement> data { 'x', 'a', 'b', 'c', 'y', -1 };
    EXPECT_TRUE(communication.transmitData(1, data, 1, 3));
    ASSERT_EQ(script.transmitted.size(), 1u);
    EXPECT_EQ(script.transmitted[0], (std::vector<SequenceElement> { 'a', 'b', 'c', -1 }));
    // Another index, or an empty range, never reaches the driver.
    EXPECT_FALSE(communication.transmitData(2, data, 1, 3));
    EXPECT_FALSE(communication.transmitData(0, data, 3, 2));
    EXPECT_EQ(script.transmitted.size(), 1u);

    communication.setBreak(true);
    communication.switchParity(-1);
    communication.setRtsDtr(true, false);
    script.queueStatus = 2;
    EXPECT_EQ(communication.rxQueueStatus(), 2);
    communication.rxQueueErase();

    // The driver's clock becomes the library's time stamp.
    EXPECT_EQ(communication.updateTimeBase(true), 6);
    EXPECT_EQ(modDLLSupport::hiresTimeStamp.year, 2023);
    EXPECT_EQ(communication.msOfDay, 86399900);
    EXPECT_EQ(communication.elapsedMs(86399000, true), 900);

    EXPECT_EQ(script.calls,
        QStringList({ QStringLiteral("channel 2 settings server:5000"),
            QStringLiteral("channel 2 transmitWords"), QStringLiteral("channel 1 break 1"),
            QStringLiteral("channel 1 parity -1"), QStringLiteral("channel 1 rts 1 dtr 0"),
            QStringLiteral("driver rxQueueErase"), QStringLiteral("driver getHiresTime 1") }));
}

TEST_F(AccessLayer, aDriverRecordIsTakenOnlyWhenItFitsWhole)
{
    attach();
    auto recordOf = [](int32_t dataWords) {
        std::vector<int16_t> words { 2, 2024, 5, 17, 10, 20, 30, 400, 0 };
        for (int32_t i = 0; i < dataWords; ++i)
            words.push_back(static_cast<int16_t>(i & 0xFF));
        words.push_back(-1);
        return words;
    };
    struct Case
    {
        std::vector<int16_t> words;
        int32_t reported;
        int32_t read;
    };
    const Case cases[] = {
        { recordOf(3), 3, 3 },
        { recordOf(8192), 8192, 8192 },
        // The driver claims more than its array holds, or more than any record carries.
        { recordOf(3), 4, -1 },
        { recordOf(8193), 8193, -1 },
        { recordOf(0), -7, -1 },
    };
    for (const Case &c : cases) {
        script.records.push_back({ c.words, c.reported });
        communication.rxRecordBuffer.fill(77);
        EXPECT_EQ(communication.rxQueueRead(communication.rxRecordBuffer), c.read) << c.reported;
        if (c.read >= 0) {
            const auto length = static_cast<std::size_t>(c.read) + 10;
            EXPECT_TRUE(
                std::equal(c.words.begin(), c.words.begin() + length, communication.rxRecordBuffer.begin()));
            // Nothing beyond the record is written.
            EXPECT_EQ(communication.rxRecordBuffer[length], 77);
        }
    }
    EXPECT_EQ(communication.rxQueueRead(communication.rxRecordBuffer), -1);
}

} // namespace
