#pragma once

#include "comm/CommDisplay.h"
#include "comm/CommunicationTurns.h"
#include "comm/EventPump.h"
#include "sequence/ClLineBreakDetector.h"
#include "sequence/MainWindowServices.h"

#include <QString>
#include <QStringList>
#include <functional>

// One log of what an idle pass did, in order, shared by the recording fakes below.
struct PassLog
{
    QStringList calls;
};

// Records the pump's calls; `onProcess` runs inside processPending as an event handler would.
class RecordingPump final : public EventPump
{
public:
    explicit RecordingPump(PassLog &log)
        : m_log(log)
    {
    }

    std::function<void()> onProcess;
    std::function<void()> onWait;

    void processPending() override
    {
        m_log.calls << QStringLiteral("events");
        if (onProcess)
            onProcess();
    }
    void waitWithEvents(int32_t milliseconds) override
    {
        m_log.calls << QStringLiteral("wait %1").arg(milliseconds);
        if (onWait)
            onWait();
    }
    void sleep(int32_t milliseconds) override { m_log.calls << QStringLiteral("sleep %1").arg(milliseconds); }

private:
    PassLog &m_log;
};

// A communication that is stopped or running, with the receive loop's answer scripted.
class ScriptedTurns final : public CommunicationTurns
{
public:
    explicit ScriptedTurns(PassLog &log)
        : m_log(log)
    {
    }

    bool stopped = true;
    bool receiveIdle = true;

    bool communicationStopped() const override { return stopped; }
    bool receiveLoop() override
    {
        m_log.calls << QStringLiteral("receive");
        return receiveIdle;
    }
    void processSendQueue() override { m_log.calls << QStringLiteral("send queue"); }
    void processRepeatedSends() override { m_log.calls << QStringLiteral("repeated sends"); }
    void superviseChannels() override { m_log.calls << QStringLiteral("supervise"); }

private:
    PassLog &m_log;
};

class RecordingWindow final : public NullMainWindowServices
{
public:
    explicit RecordingWindow(PassLog &log)
        : m_log(log)
    {
    }

    void setMainScreenDisplayStatus() override { m_log.calls << QStringLiteral("refresh"); }
    void updateAdditionalIndicators() override { m_log.calls << QStringLiteral("indicators"); }
    void copyCommWindowBuffers() override { m_log.calls << QStringLiteral("copy"); }
    void executeToolbarCommand() override { m_log.calls << QStringLiteral("command"); }

private:
    PassLog &m_log;
};

// A display that only answers whether logging keeps the windows empty.
class LoggingDisplay final : public CommDisplay
{
public:
    bool windowsDisabled = false;

    void printAndLogIntCommData(int16_t, bool, std::span<const SequenceElement>, int32_t, int32_t) override {
    }
    void printHeader(int16_t, bool, const QDateTime &, int16_t) override { }
    QString formatTimeStamp(const QDateTime &, int16_t) override { return QString(); }
    void printMessage(const QString &, bool) override { }
    void flushLineBuffers(bool) override { }
    void appendLineBreak() override { }
    void resetLineBuffers() override { }
    void triggerSnapshot() override { }
    void updateActiveRepresentations() override { }
    bool commWindowsDisabledByLogging() const override { return windowsDisabled; }
    void startHeaders(const QString &, const QString &) override { }
    ClLineBreakDetector &lineBreakDetector() override { return m_lineBreakDetector; }
    bool snapshotFull() const override { return false; }

private:
    ClLineBreakDetector m_lineBreakDetector;
};
