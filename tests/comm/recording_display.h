#pragma once

#include "comm/CommDisplay.h"
#include "sequence/ClLineBreakDetector.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tess::test {

// Records what the engine hands to the display: messages, the header prefixes of a start and the
// resets of the line buffers. Stamps read "12:00:00.000". Says that logging keeps the windows
// empty while windowsDisabled is set.
class RecordingDisplay final : public CommDisplay
{
public:
    // The message that the engine's report of text prints here.
    static QString report(const QString &text)
    {
        return QStringLiteral("\r\n\r\n12:00:00.000 TESSALINE reports: ") + text;
    }

    struct Message
    {
        QString text;
        bool pad;
    };
    std::vector<Message> messages;
    // "[TX] - " and "[RX] - " of every start, in order.
    std::vector<QStringList> headers;
    int lineBufferResets = 0;
    bool windowsDisabled = false;

    void printAndLogIntCommData(int16_t, bool, std::span<const SequenceElement>, int32_t, int32_t) override {
    }
    void printHeader(int16_t, bool, const QDateTime &, int16_t) override { }
    QString formatTimeStamp(const QDateTime &, int16_t) override { return QStringLiteral("12:00:00.000"); }
    void printMessage(const QString &text, bool pad) override { messages.push_back({ text, pad }); }
    void flushLineBuffers(bool) override { }
    void appendLineBreak() override { }
    void resetLineBuffers() override { ++lineBufferResets; }
    void triggerSnapshot() override { }
    void updateActiveRepresentations() override { }
    bool commWindowsDisabledByLogging() const override { return windowsDisabled; }
    void startHeaders(const QString &channelHeader1, const QString &channelHeader2) override
    {
        headers.push_back({ channelHeader1, channelHeader2 });
    }
    ClLineBreakDetector &lineBreakDetector() override { return m_lineBreakDetector; }
    bool snapshotFull() const override { return false; }

private:
    ClLineBreakDetector m_lineBreakDetector;
};

} // namespace tess::test
