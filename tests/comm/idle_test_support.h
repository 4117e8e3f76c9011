#pragma once

#include "comm/CommunicationTurns.h"
#include "comm/EventPump.h"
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
