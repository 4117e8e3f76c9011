// Receive-sequence matching, driven element by element as the receive loop offers them: records
// of elements at a time of day and the pause ticks of an empty queue, against the project's
// receive sequences; what matched where, with what captured data (through the comment
// placeholders), the answers queued, and the snapshot and stop requests.

#include "platform/Beeper.h"
#include "sequence/modSequenceManagement.h"
#include "tests/comm/engine_test_support.h"
#include "tests/common/scoped_state.h"
#include "tests/common/sequence_elements.h"
#include "tests/common/sequence_lists.h"

#include <QStringList>
#include <array>
#include <optional>
#include <random>

using namespace tess::test;
using namespace tess::test::special;

namespace {

constexpr int16_t rx = 1;
constexpr int16_t tx = 0;

// A time of day in the matcher's units of 10 ms.
constexpr int32_t timeOfDay(int32_t hour, int32_t minute, int32_t second, int32_t centiseconds)
{
    return ((hour * 60 + minute) * 60 + second) * 100 + centiseconds;
}

// One receive record of a direction with its elements at one time, or, without elements, the
// pause tick of an empty receive queue with the clock at that time; or the end of one call of the
// receive loop and the start of the next.
struct Step
{
    int32_t time;
    Elements elements;
    int16_t direction = rx;
    bool endsLoopCall = false;
};

const Step loopCallEnds { 0, {}, rx, true };

struct Pattern
{
    QString name;
    Elements elements;
    QString checksum {};
    int16_t validation = ChecksumValidation::checksumRight;
};

class Counter final : public Beeper
{
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

class ReceiveMatching : public EngineTest
{
protected:
    ReceiveMatching()
    {
        modSequenceManagement::sendSeqList.reserve(8);
        modSequenceManagement::receiveSeqList.reserve(8);
        ProgramSettings::commSettings.CommType = 0;
    }

    // A receive sequence whose comment shows its name and the captured data in HEX.
    ReceiveSequenceRecord &add(const Pattern &pattern)
    {
        ReceiveSequenceRecord &record = modSequenceManagement::receiveSeqList.emplace_back();
        record.name = pattern.name;
        record.sequence = sequenceOf(pattern.elements);
        record.checksumSpec = pattern.checksum;
        record.checksumValidation = pattern.validation;
        record.comment = pattern.name + QStringLiteral("=%_H");
        record.snapshotTrigger = 0;
        receiveCount = static_cast<int16_t>(modSequenceManagement::receiveSeqList.size());
        return record;
    }

    int16_t addAnswer(const Elements &elements)
    {
        SendSequenceRecord &record = modSequenceManagement::sendSeqList.emplace_back();
        record.sequence = sequenceOf(elements);
        sendCount = static_cast<int16_t>(modSequenceManagement::sendSeqList.size());
        return static_cast<int16_t>(sendCount - 1);
    }

    // As communication start prepares them.
    void start()
    {
        communication.prepareSendSequences();
        communication.prepareReceiveSequences();
        communication.lastMatchDirection = -1;
    }

    void setClock(int32_t time)
    {
        clock.reading.hour = static_cast<uint16_t>(time / 360000);
        clock.reading.minute = static_cast<uint16_t>(time / 6000 % 60);
        clock.reading.second = static_cast<uint16_t>(time / 100 % 60);
        clock.reading.milliseconds = static_cast<uint16_t>(time % 100 * 10);
    }

    // Offers the steps; for every offer that matched, its number (counted from 1 over all offers,
    // pause ticks included) and the comments it left, which are taken away.
    QStringList run(const std::vector<Step> &steps)
    {
        // One call of the receive loop, when indexed.
        std::optional<ReceiveMatchIndexScope> loop;
        if (indexed)
            loop.emplace(communication);
        QStringList log;
        for (const Step &step : steps) {
            if (step.endsLoopCall) {
                if (indexed) {
                    loop.reset();
                    loop.emplace(communication);
                }
                continue;
            }
            setClock(step.time);
            if (step.elements.empty()) {
                offer(log, SpecialCharacter::Delay, -1, step.direction, -1);
                continue;
            }
            int16_t previous = -1;
            for (const int16_t element : step.elements) {
                offer(log, element, previous, step.direction, step.time);
                previous = element;
            }
        }
        return log;
    }

    // The send sequence indexes in the send queue, which is emptied.
    std::vector<int16_t> queuedAnswers()
    {
        std::vector<int16_t> indexes;
        while (!communication.sendQueue.queueEmpty()) {
            indexes.push_back(communication.sendQueue.seqIndex(false));
            communication.sendQueue.removeFromQueue();
        }
        return indexes;
    }

    tess::test::EmptySequenceLists lists;
    int16_t &sendCount = lists.sendCount;
    int16_t &receiveCount = lists.receiveCount;
    Counter beeper;
    ScopedInstall<Beeper> installedBeeper { beeper };
    int offers = 0;
    // Offered as the receive loop offers them: through the index of the receive sequences.
    bool indexed = false;

private:
    void offer(QStringList &log, int16_t element, int16_t previous, int16_t direction, int32_t time)
    {
        ++offers;
        if (!communication.matchReceivedCharacter(element, previous, direction, time))
            return;
        log.append(QString::number(offers) + QLatin1Char(' ') + communication.pendingCommentText);
        communication.pendingCommentText.clear();
    }
};

struct MatchCase
{
    const char *name;
    std::vector<Pattern> patterns;
    std::vector<Step> steps;
    QStringList matches;
};

class MatchTable : public ReceiveMatching, public testing::WithParamInterface<MatchCase>
{
protected:
    // The case's steps give its matches both when every sequence is offered each byte and when
    // the receive loop's index offers it only to those it can affect.
    void expectMatchesBothWays()
    {
        for (const Pattern &pattern : GetParam().patterns)
            add(pattern);
        for (const bool index : { false, true }) {
            indexed = index;
            start();
            offers = 0;
            EXPECT_EQ(run(GetParam().steps), GetParam().matches) << (index ? "indexed" : "every sequence");
        }
    }
};

TEST_P(MatchTable, matchesWhereTheSequenceEnds)
{
    expectMatchesBothWays();
}

const Pattern ab { "a", { 'A', 'B' } };
const Pattern trailingGap { "g", { 'A', Delay, 50 } };
const Pattern middleGap { "m", { 'A', Delay, 50, 'B' } };
const Pattern leadingGap { "l", { Delay, 20, 'A', 'B' } };

INSTANTIATE_TEST_SUITE_P(ReceiveMatching, MatchTable,
    testing::Values(MatchCase { "insideARecord", { ab }, { { 0, { 'x', 'A', 'B', 'y' } } }, { "3 a=41 42" } },
        MatchCase { "acrossRecords", { ab }, { { 0, { 'A' } }, { 0, {} }, { 5, { 'B' } } }, { "3 a=41 42" } },
        // The byte that breaks an attempt may start the next one.
        MatchCase { "attemptBrokenByItsOwnStart", { ab }, { { 0, { 'A', 'A', 'B' } } }, { "3 a=41 42" } },
        MatchCase { "restartInsideTheAttempt", { { "r", { 'A', 'A', 'B' } } },
            { { 0, { 'A', 'A', 'A', 'B' } } }, { "4 r=41 41 42" } },
        MatchCase { "optionalByteTakesOne", { { "o", { 'A', Opt, 'B', 'C' } } },
            { { 0, { 'A', 'B', 'B', 'C' } } }, { "4 o=41 42 42 43" } },
        MatchCase { "maskAndNegation", { { "n", { Mask, 0xF0, 0x30, Not, 'x', 'z' } } },
            { { 0, { 0x3F, 'x', 'z', 0x31, 'y', 'z' } } }, { "6 n=31 79 7A" } },
        MatchCase { "trailingGapOnPauseTicks", { trailingGap }, { { 0, { 'A' } }, { 30, {} }, { 55, {} } },
            { "3 g=41 && 32" } },
        MatchCase { "trailingGapEndedByAnotherByte", { trailingGap }, { { 0, { 'A' } }, { 60, { 'X' } } },
            { "2 g=41 && 32" } },
        // The byte that shows the gap is over starts the next attempt, which its own gap ends.
        MatchCase { "trailingGapEndedByANewStart", { trailingGap },
            { { 0, { 'A' } }, { 60, { 'A' } }, { 120, {} } }, { "2 g=41 && 32", "3 g=41 && 32" } },
        MatchCase {
            "trailingGapCutShort", { trailingGap }, { { 0, { 'A' } }, { 30, { 'X' } }, { 100, {} } }, {} },
        MatchCase { "middleGapTooShort", { middleGap }, { { 0, { 'A' } }, { 30, { 'B' } } }, {} },
        MatchCase {
            "middleGapInTime", { middleGap }, { { 0, { 'A' } }, { 60, { 'B' } } }, { "2 m=41 && 32 42" } },
        MatchCase { "middleGapOverTicks", { middleGap },
            { { 0, { 'A' } }, { 20, {} }, { 55, {} }, { 70, { 'B' } } }, { "4 m=41 && 32 42" } },
        MatchCase { "gapAcrossMidnight", { middleGap },
            { { timeOfDay(23, 59, 59, 90), { 'A' } }, { timeOfDay(0, 0, 0, 40), { 'B' } } },
            { "2 m=41 && 32 42" } },
        // Silence before a frame, seen by pause ticks or by the frame's first byte.
        MatchCase { "leadingGap", { leadingGap },
            { { 0, {} }, { 25, {} }, { 30, { 'A', 'B' } }, { 32, { 'A', 'B' } }, { 60, { 'A', 'B' } } },
            { "4 l=&& 14 41 42", "8 l=&& 14 41 42" } },
        // Inserted break and line-control elements reach only sequences with function characters.
        MatchCase { "breakOnlyForFunctionSequences", { ab, { "b", { 'A', Brk, 'B' } } },
            { { 0, { 'A' } }, { 1, { Brk, 'B' } } }, { "3 a=41 42 b=41 %% 42" } },
        MatchCase { "lineStateOnlyForFunctionSequences", { ab, { "c", { 'A', Line, 3, 'B' } } },
            { { 0, { 'A' } }, { 1, { Line, 3, 'B' } } }, { "4 a=41 42 c=41 !! 03 42" } },
        MatchCase { "twoSequencesOneElementInListOrder", { ab, { "e", { 'B' } } }, { { 0, { 'A', 'B' } } },
            { "2 a=41 42 e=42" } },
        MatchCase { "directionsApart", { ab },
            { { 0, { 'A' }, tx }, { 0, { 'A' }, rx }, { 0, { 'B' }, tx }, { 0, { 'B' }, rx } },
            { "3 a=41 42", "4 a=41 42" } },
        // A sequence that begins with two bytes is offered its first one only when the second
        // follows: also when a call of the receive loop ends between them.
        MatchCase { "firstTwoBytesAcrossLoopCalls", { ab },
            { { 0, { 'x', 'A' } }, loopCallEnds, { 1, { 'B' } } }, { "3 a=41 42" } },
        // A byte a match took does not begin the next attempt.
        MatchCase { "byteTakenByAMatch", { { "d", { 'A', 'A' } } },
            { { 0, { 'A', 'A', 'A' } }, loopCallEnds, { 1, { 'A', 'A' } }, loopCallEnds, { 2, { 'A' } } },
            { "2 d=41 41", "4 d=41 41", "6 d=41 41" } },
        // A line state is no data to a sequence without function characters, even when it has
        // the value of its second byte.
        MatchCase { "lineStateIsNoSecondByte", { { "s", { 'A', 3 } }, { "c", { 'A', Line, 3, 'B' } } },
            { { 0, { 'A' } }, { 1, { Line, 3, 'B' } } }, { "4 c=41 !! 03 42" } },
        // A masked first element that a break fits: the break starts the attempt.
        MatchCase { "breakStartsAMaskedFirstElement", { { "k", { Mask, 0x0F, 0x0B, Brk } } },
            { { 0, { 'A' } }, { 1, { Brk, Brk } } }, { "3 k=%% %%" } },
        // Pause ticks alone pass a gap behind optional bytes at the start.
        MatchCase { "gapBehindALeadingOptionalByte", { { "q", { Opt, Delay, 20, 'A' } } },
            { { 0, {} }, { 10, {} }, { 30, {} }, { 31, { 'A' } } }, { "4 q=&& 14 41" } }),
    [](const testing::TestParamInfo<MatchCase> &info) { return std::string(info.param.name); });

// Frames of Modbus RTU: "01 03 02 00 0A" and its CRC, low byte first.
const Elements modbusRight { 1, 3, 2, 0, 0x0A, 0x38, 0x43 };
const Elements modbusWrong { 1, 3, 2, 0, 0x0A, 0x38, 0x44 };

Elements joined(Elements first, const Elements &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class ChecksumTable : public MatchTable
{
protected:
    ChecksumTable() { EXPECT_TRUE(coreLibrary.start()); }
};

TEST_P(ChecksumTable, matchesByTheChecksumAsked)
{
    expectMatchesBothWays();
}

Pattern modbus(int16_t validation)
{
    return { "m", { 1, 3, 2, Any, Any, 0, 0 }, QStringLiteral("CRC-MODBUS L"), validation };
}

constexpr int16_t right = ChecksumValidation::checksumRight;
constexpr int16_t wrong = ChecksumValidation::checksumWrong;
constexpr int16_t either = ChecksumValidation::checksumAny;

INSTANTIATE_TEST_SUITE_P(ReceiveMatching, ChecksumTable,
    testing::Values(MatchCase { "rightWanted", { modbus(right) }, { { 0, modbusRight }, { 1, modbusWrong } },
                        { "7 m=01 03 02 00 0A 38 43" } },
        MatchCase { "wrongWanted", { modbus(wrong) }, { { 0, modbusRight }, { 1, modbusWrong } },
            { "14 m=01 03 02 00 0A 38 44" } },
        // The checksum positions show 1 for a right checksum and 0 for a wrong one.
        MatchCase { "eitherMarked", { modbus(either) }, { { 0, modbusRight }, { 1, modbusWrong } },
            { "7 m=01 03 02 00 0A 31 31", "14 m=01 03 02 00 0A 30 30" } },
        MatchCase { "frameOverSeveralRecords", { modbus(right) },
            { { 0, { 1, 3 } }, { 1, {} }, { 2, { 2, 0, 0x0A, 0x38 } }, { 3, {} }, { 4, {} },
                { 5, { 0x43 } } },
            { "10 m=01 03 02 00 0A 38 43" } },
        // A refused frame is tried again from its second byte; the next frame starts clean.
        MatchCase { "refusedFrameThenRightOne", { modbus(right) },
            { { 0, joined(modbusWrong, modbusRight) } }, { "14 m=01 03 02 00 0A 38 43" } },
        // The mask takes one byte of the captured data: a frame behind a refused one is
        // captured from its own start.
        MatchCase { "maskFirstCapturesItsOwnFrame",
            { { "k", { Mask, 0xFF, 1, 3, 2, Any, Any, 0, 0 }, QStringLiteral("CRC-MODBUS L") } },
            { { 0, joined(modbusWrong, modbusRight) } }, { "14 k=01 03 02 00 0A 38 43" } },
        // A right frame refused by "wrong wanted" is not found again by the bytes after it.
        MatchCase { "refusedFrameNotFoundAgain", { modbus(wrong) },
            { { 0, joined(modbusRight, { 0xFF, 0xFE }) } }, {} },
        // Positions counted from the left are those of the captured data: the mask's operands
        // are no data.
        MatchCase { "leftAddressedBehindAMask",
            { { "x", { Mask, 0xF0, 0x30, 2, 0 }, QStringLiteral("(1, 2) XOR @ 3") } },
            { { 0, { 0x35, 2, 0x37 } }, { 1, { 0x35, 2, 0x36 } } }, { "3 x=35 02 37" } },
        // Silence before and after the frame; the area and the result are given in the
        // captured data, gap elements included.
        MatchCase { "gapsAroundTheFrame",
            { { "f", { Delay, 5, 1, 3, 2, Any, Any, 0, 0, Delay, 5 },
                QStringLiteral("(3, -5) CRC-MODBUS L @ -4") } },
            { { 0, {} }, { 10, {} }, { 12, modbusRight }, { 14, {} }, { 18, {} }, { 30, modbusWrong },
                { 40, {} } },
            { "11 f=&& 05 01 03 02 00 0A 38 43 && 05" } }),
    [](const testing::TestParamInfo<MatchCase> &info) { return std::string(info.param.name); });

TEST_F(ReceiveMatching, noParallelMatchingRestartsEveryCursorOfTheDirection)
{
    add(ab);
    add({ "e", { 'B' } });
    add({ "c", { 'A', 'B', 'C' } });
    for (const bool index : { false, true }) {
        indexed = index;
        ProgramSettings::noParallelMatching = false;
        start();
        offers = 0;
        const std::vector<Step> steps { { 0, { 'A' }, tx }, { 0, { 'A', 'B', 'C' } } };
        EXPECT_EQ(run(steps), (QStringList { "3 a=41 42 e=42", "4 c=41 42 43" }));

        ProgramSettings::noParallelMatching = true;
        start();
        offers = 0;
        // Only the first sequence matches; the other direction keeps its attempt.
        EXPECT_EQ(run(steps), (QStringList { "3 a=41 42" }));
        EXPECT_EQ(run({ { 1, { 'B' }, tx } }), (QStringList { "5 a=41 42" }));
    }
}

// With no-parallel matching a match takes its element from every sequence: one that begins with
// that element and the byte after it does not match on that byte.
TEST_F(ReceiveMatching, noParallelMatchTakesTheElementFromTheOthers)
{
    add({ "p", { 'X', 'Y' } });
    add({ "x", { 'X' } });
    ProgramSettings::noParallelMatching = true;
    for (const bool index : { false, true }) {
        indexed = index;
        start();
        offers = 0;
        EXPECT_EQ(run({ { 0, { 'X', 'Y' } }, loopCallEnds, { 1, { 'X' } }, loopCallEnds, { 2, { 'Y' } } }),
            (QStringList { "1 x=58", "3 x=58" }));
    }
}

TEST_F(ReceiveMatching, frameBasedMatchingRestartsAtEachChangeOfDirectionButNotAtPauses)
{
    ProgramSettings::frameBasedMatching = true;
    ProgramSettings::commSettings.CommType = 1;
    add(ab);
    for (const bool index : { false, true }) {
        indexed = index;
        ProgramSettings::frameBasedMatching = true;
        start();
        offers = 0;
        // Monitoring gives a pause tick to each direction when the queue is empty.
        EXPECT_EQ(run({ { 0, { 'A' } }, { 1, {}, tx }, { 1, {}, rx }, { 2, { 'B' } } }),
            QStringList { "4 a=41 42" });
        EXPECT_TRUE(run({ { 3, { 'A' } }, { 4, { 'x' }, tx }, { 5, { 'B' } } }).isEmpty());

        ProgramSettings::frameBasedMatching = false;
        offers = 0;
        EXPECT_EQ(run({ { 3, { 'A' } }, { 4, { 'x' }, tx }, { 5, { 'B' } } }), QStringList { "3 a=41 42" });
    }
}

// Random patterns of every kind of element against random traffic of both directions, with
// breaks, line changes, pause ticks and ends of receive loop calls: through the index the matches,
// their captured data and where every sequence stands at the end are those of offering every
// element to every sequence.
class IndexAgainstEverySequence : public ReceiveMatching
{
protected:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    int16_t anyByte()
    {
        static constexpr std::array<int16_t, 6> bytes { 'A', 'B', 'C', '@', 1, 2 };
        return bytes[static_cast<std::size_t>(pick(pick(4) == 0 ? 6 : 3))];
    }

    Elements pattern()
    {
        Elements elements;
        // Often a byte and a run of "?" first, which the index starts by the byte behind the run.
        if (pick(3) == 0) {
            elements.push_back(anyByte());
            elements.insert(
                elements.end(), static_cast<std::size_t>(pick(ReceiveMatchIndex::maxDistance + 1)), Any);
        }
        for (int k = 1 + pick(4); k > 0; --k) {
            switch (pick(12)) {
            case 0:
                elements.push_back(Any);
                break;
            case 1:
                elements.push_back(Opt);
                break;
            case 2:
                elements.insert(elements.end(), { Mask, 0xFE, 'A' });
                break;
            case 3:
                elements.insert(elements.end(), { Not, 'A' });
                break;
            case 4:
                elements.insert(elements.end(), { Delay, static_cast<int16_t>(pick(4) * 10) });
                break;
            case 5:
                elements.push_back(Brk);
                break;
            case 6:
                elements.insert(elements.end(), { Line, static_cast<int16_t>(pick(3)) });
                break;
            default:
                elements.push_back(anyByte());
            }
        }
        return elements;
    }

    // Records as the receive loop hands them over: line change and state, break, then data.
    std::vector<Step> traffic()
    {
        std::vector<Step> steps;
        int32_t time = 0;
        for (int n = 0; n < 40; ++n) {
            time += pick(15);
            const int16_t direction = pick(3) == 0 ? tx : rx;
            const int kind = pick(10);
            if (kind == 0) {
                steps.push_back(loopCallEnds);
            } else if (kind <= 2) {
                steps.push_back({ time, {}, direction });
            } else {
                Elements elements;
                if (pick(8) == 0)
                    elements.insert(elements.end(), { Line, static_cast<int16_t>(pick(3)) });
                if (pick(8) == 0)
                    elements.push_back(Brk);
                for (int k = 1 + pick(4); k > 0; --k)
                    elements.push_back(anyByte());
                steps.push_back({ time, elements, direction });
            }
        }
        return steps;
    }

    // The matches, then each sequence's count, cursors and captured data.
    QStringList outcome(bool index, const std::vector<Step> &steps)
    {
        indexed = index;
        start();
        offers = 0;
        QStringList log = run(steps);
        for (const ReceiveSequenceRecord &record : modSequenceManagement::receiveSeqList) {
            QString state = record.name + QLatin1Char(' ') + QString::number(record.matchCount);
            for (const int16_t direction : { tx, rx })
                state += QStringLiteral(" | %1 %2")
                             .arg(record.matchSequence.Cursors(direction))
                             .arg(record.capturedData.at(static_cast<std::size_t>(direction))
                                      .getClipboardText(SequenceRepresentation::HEX));
            log.append(state);
        }
        return log;
    }

    std::mt19937 random { 39u };
};

TEST_F(IndexAgainstEverySequence, changesNoResult)
{
    ProgramSettings::commSettings.CommType = 1;
    const std::array<int16_t, 3> validations { right, wrong, either };
    for (int round = 0; round < 200; ++round) {
        modSequenceManagement::receiveSeqList.clear();
        for (int n = 1 + pick(10); n > 0; --n) {
            const int checksum = pick(6);
            add({ QStringLiteral("s%1").arg(n), pattern(), checksum == 0 ? QStringLiteral("XOR") : QString(),
                validations[static_cast<std::size_t>(pick(3))] });
        }
        ProgramSettings::noParallelMatching = pick(4) == 0;
        ProgramSettings::frameBasedMatching = pick(4) == 0;
        const std::vector<Step> steps = traffic();
        ASSERT_EQ(outcome(false, steps), outcome(true, steps)) << "round " << round;
    }
}

TEST_F(ReceiveMatching, aMatchCountsAnswersCommentsAndAsksForHeaderSnapshotAndStop)
{
    const int16_t answer = addAnswer({ 'O', 'K' });
    ReceiveSequenceRecord &poll = add({ "poll", { 'P' } });
    poll.answerIndex = answer;
    poll.comment = QStringLiteral("polled");
    poll.lineBreakAfterComment = 1;
    poll.timeStampAfterComment = 1;
    poll.snapshotTrigger = 1;
    ReceiveSequenceRecord &quiet = add({ "quiet", { 'Q' } });
    quiet.comment.clear();
    quiet.lineBreakAfterComment = 1;
    ReceiveSequenceRecord &halt = add({ "halt", { 'H' } });
    halt.comment.clear();
    halt.stopCommunication = 1;
    start();

    EXPECT_EQ(run({ { 0, { 'P' } } }), QStringList { "1 polled\r\n" });
    EXPECT_EQ(queuedAnswers(), std::vector<int16_t> { answer });
    EXPECT_TRUE(communication.headerAfterComment);
    EXPECT_FALSE(communication.snapshotPending) << "snapshot mode is not armed";
    EXPECT_FALSE(communication.stopRequested);
    // The header request belongs to the element that matched.
    run({ { 1, { 'x' } } });
    EXPECT_FALSE(communication.headerAfterComment);

    communication.snapshotArmed = true;
    run({ { 2, { 'P' } } });
    EXPECT_TRUE(communication.snapshotPending);
    communication.snapshotPending = false;
    communication.snapshotTriggered = true;
    run({ { 3, { 'P' } } });
    EXPECT_FALSE(communication.snapshotPending) << "one snapshot per arming";
    EXPECT_EQ(poll.matchCount, 3);
    queuedAnswers();

    // A line break without a comment; the stop note.
    EXPECT_EQ(run({ { 4, { 'Q', 'H' } } }),
        (QStringList { "5 \r\n", "6 \r\nCommunication stopped by receive sequence \"halt\"." }));
    EXPECT_TRUE(communication.stopRequested);

    // A monitor only listens: no answer, but the match counts and comments.
    ProgramSettings::commSettings.CommType = 1;
    EXPECT_EQ(run({ { 5, { 'P' } } }), QStringList { "7 polled\r\n" });
    EXPECT_TRUE(queuedAnswers().empty());
    poll.matchCount = 999999999;
    run({ { 6, { 'P' } } });
    EXPECT_EQ(poll.matchCount, 999999999);
}

TEST_F(ReceiveMatching, inactiveAndEmptySequencesTakeNoPart)
{
    add(ab).active = 0;
    add({ "empty", {} });
    add({ "z", { 'B' } });
    start();
    EXPECT_EQ(run({ { 0, { 'A', 'B' } } }), QStringList { "2 z=42" });
}

TEST_F(ReceiveMatching, commentsShowTheMatchOfTheirRecord)
{
    ReceiveSequenceRecord &first = add({ "frame", { 'A', '?' } });
    first.comment = QStringLiteral("%_T#%_I %_N on %_C (%_X): %_a%_S%_L%_S");
    add({ "second", { 'B' } }).comment = QStringLiteral("%_I");
    start();
    communication.channelDisplayName1 = QStringLiteral("TX");
    communication.channelDisplayName2 = QStringLiteral("Meter");
    communication.recordDate = QDateTime(QDate(2024, 5, 5), QTime(17, 10, 20));
    communication.recordMs = 400;

    EXPECT_EQ(run({ { 0, { 'A', '?' } } }), QStringList { "2 12:00:00.000#0 frame on 2 (Meter): A?\r\n" });
    EXPECT_EQ(beeper.beeps, 1) << "one beep however many %_S";
    EXPECT_EQ(run({ { 0, { 'B' }, tx } }), QStringList { "3 1" });
}

} // namespace
