#pragma once

#include "comm/WildcardDialogService.h"
#include "sequence/modSequenceManagement.h"
#include "tests/comm/engine_test_support.h"
#include "tests/common/scoped_state.h"
#include "tests/common/sequence_elements.h"

#include <QStringList>

namespace tess::test {

// The engine's waits as lines of a timeline ("wait 19.4854"); they take no real time but move
// the time of day.
class TimelineClock final : public TimeBase
{
public:
    explicit TimelineClock(QStringList &timeline)
        : m_timeline(timeline)
    {
    }

    // The outside driver's clock is the time base where this one is used.
    int32_t readHiresTime(CorvalibSystemTime &) override { return 0; }
    double secondsOfDay() override { return m_seconds; }
    void preciseWait(double milliseconds) override
    {
        m_timeline << QStringLiteral("wait %1").arg(milliseconds);
        m_seconds += milliseconds / 1000.0;
    }

private:
    QStringList &m_timeline;
    double m_seconds = 43200.0;
};

// What the engine hands to the display, as lines of a timeline: "header forced", "header",
// "show AB", "line break". Shown bytes pass the line-break detector as the real display's do.
class TimelineDisplay final : public CommDisplay
{
public:
    explicit TimelineDisplay(QStringList &timeline)
        : m_timeline(timeline)
    {
    }

    QStringList messages;

    void printAndLogIntCommData(
        int16_t direction, bool, std::span<const SequenceElement> data, int32_t first, int32_t last) override
    {
        QString shown;
        for (int32_t i = first; i <= last; ++i) {
            shown += QChar(data[static_cast<std::size_t>(i)]);
            m_detector.processNextCharacter(data[static_cast<std::size_t>(i)]);
        }
        m_timeline << QStringLiteral("show %1 %2").arg(direction).arg(shown);
    }
    void printHeader(int16_t direction, bool force, const QDateTime &, int16_t) override
    {
        m_timeline << QStringLiteral("header %1%2").arg(direction).arg(force ? " forced" : "");
    }
    QString formatTimeStamp(const QDateTime &, int16_t) override { return QStringLiteral("12:00:00.000"); }
    void printMessage(const QString &text, bool) override { messages << text; }
    void requireHeader() override { }
    void flushLineBuffers(bool) override { }
    void appendLineBreak() override { m_timeline << QStringLiteral("line break"); }
    void resetLineBuffers() override { }
    void triggerSnapshot() override { }
    void updateActiveRepresentations() override { }
    bool commWindowsDisabledByLogging() const override { return false; }
    void startHeaders(const QString &, const QString &) override { }
    ClLineBreakDetector &lineBreakDetector() override { return m_detector; }
    bool snapshotFull() const override { return false; }

private:
    QStringList &m_timeline;
    ClLineBreakDetector m_detector;
};

// The wildcard dialog's answers: confirmed with `filledIn`, or cancelled.
class ScriptedWildcardDialog final : public WildcardDialogService
{
public:
    bool confirm = true;
    Elements filledIn;
    int shown = 0;
    Elements lastOriginal;

    bool fillInWildcards(const ClSequence &originalSeq, ClSequence &expandedSeq) override
    {
        ++shown;
        lastOriginal = elementsOf(originalSeq);
        if (confirm)
            expandedSeq = sequenceOf(filledIn);
        return confirm;
    }
};

// An engine with a send list of its own and a scripted wildcard dialog.
class SendListTest : public EngineTest
{
protected:
    SendListTest() { modSequenceManagement::sendSeqList.reserve(16); }

    // Adds a send sequence; returns its index.
    int16_t addSend(const Elements &elements, const QString &checksum = QString(), int32_t interval = 5000)
    {
        SendSequenceRecord &record = modSequenceManagement::sendSeqList.emplace_back();
        record.name = QStringLiteral("seq%1").arg(sendCount);
        record.sequence = sequenceOf(elements);
        record.checksumSpec = checksum;
        record.repeatInterval = interval;
        return sendCount++;
    }
    SendSequenceRecord &record(int16_t index)
    {
        return modSequenceManagement::sendSeqList.at(static_cast<std::size_t>(index));
    }

    ScopedValue<std::vector<SendSequenceRecord>> sendList { modSequenceManagement::sendSeqList, {} };
    ScopedValue<int16_t> sendCountScope { modSequenceManagement::sendSeqCount, 0 };
    int16_t &sendCount = modSequenceManagement::sendSeqCount;
    ScriptedWildcardDialog wildcards;
    ScopedInstall<WildcardDialogService> installedWildcards { wildcards };
};

// The engine running on channel 1 of the fake outside driver (the expert option "high priority
// mode" on), whose channel records every operation. The channel's calls, the engine's waits and
// what it displays form one timeline; the driver's clock is the engine's time base.
class SendTimelineTest : public SendListTest
{
protected:
    SendTimelineTest()
    {
        ProgramSettings::expertExternalProcessMode = true;
        settings.CommChannelA = QStringLiteral("COM5");
        script.time = { 2024, 5, 5, 17, 12, 0, 0, 0 };
    }

    // Starts communication at 9600 baud; the timeline begins after the start.
    void start()
    {
        EngineTest::start();
        script.calls.clear();
        script.transmitted.clear();
    }

    // One idle pass's send turns.
    void pass()
    {
        communication.processSendQueue();
        communication.processRepeatedSends();
    }

    // The timeline since the last call, channel 1's accepted blocks as "send <bytes>"; the
    // readings of the clock are left out.
    QStringList timeline()
    {
        QStringList lines;
        std::size_t block = 0;
        for (const QString &call : std::as_const(script.calls)) {
            if (call.startsWith(QLatin1String("driver getHiresTime")))
                continue;
            if (call == QLatin1String("channel 1 transmitWords")) {
                const std::vector<SequenceElement> &words = script.transmitted.at(block++);
                QString bytes;
                for (std::size_t i = 0; i + 1 < words.size(); ++i)
                    bytes += QChar(words[i]);
                lines << QStringLiteral("send ") + bytes;
            } else {
                lines << call;
            }
        }
        script.calls.clear();
        script.transmitted.clear();
        return lines;
    }

    // Moves the driver's clock, which the engine reads, by milliseconds within the day.
    void advance(int32_t milliseconds) { setMsOfDay(msOfDay() + milliseconds); }
    int32_t msOfDay() const
    {
        const CorvalibSystemTime &t = script.time;
        return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
    }
    void setMsOfDay(int32_t ms)
    {
        script.time.hour = static_cast<uint16_t>(ms / 3600000);
        script.time.minute = static_cast<uint16_t>(ms / 60000 % 60);
        script.time.second = static_cast<uint16_t>(ms / 1000 % 60);
        script.time.milliseconds = static_cast<uint16_t>(ms % 1000);
    }

    ScopedFakeDriver fakeDriver { script };
    TimelineClock timelineClock { script.calls };
    ScopedInstall<TimeBase> installedTimelineClock { timelineClock };
    TimelineDisplay timelineDisplay { script.calls };
    ScopedInstall<CommDisplay> installedTimelineDisplay { timelineDisplay };
};

} // namespace tess::test
