#pragma once

#include "comm/CommDisplay.h"
#include "sequence/ClLineBreakDetector.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace tess::test {

// Records what the engine hands to the display: messages, the header prefixes of a start and the
// resets of the line buffers, and the output in order (`output`: "header D", "header D forced" with
// the stamp's time "hh:mm:ss.zzz"; "data D text" or "data D marked text", the bytes as Latin-1;
// "message text"; "snapshot"), the data of each direction joined besides (`data`). Stamps read
// "12:00:00.000". Says that logging keeps the windows empty while windowsDisabled is set.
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
    int headerRequests = 0;
    bool windowsDisabled = false;
    QStringList output;
    std::string data[2];

    void printAndLogIntCommData(int16_t direction, bool markSelection,
        std::span<const SequenceElement> elements, int32_t first, int32_t last) override
    {
        std::string text;
        for (int32_t i = first; i <= last; ++i)
            text += static_cast<char>(elements[static_cast<std::size_t>(i)]);
        data[direction] += text;
        output << QStringLiteral("data %1 %2%3")
                      .arg(direction)
                      .arg(markSelection ? QStringLiteral("marked ") : QString())
                      .arg(QString::fromLatin1(text));
    }
    void printHeader(int16_t direction, bool force, const QDateTime &timestamp, int16_t milliseconds) override
    {
        output << QStringLiteral("header %1%2 %3.%4")
                      .arg(direction)
                      .arg(force ? QStringLiteral(" forced") : QString())
                      .arg(timestamp.time().toString(QStringLiteral("hh:mm:ss")))
                      .arg(milliseconds, 3, 10, QLatin1Char('0'));
    }
    QString formatTimeStamp(const QDateTime &, int16_t) override { return QStringLiteral("12:00:00.000"); }
    void printMessage(const QString &text, bool pad) override
    {
        messages.push_back({ text, pad });
        output << QStringLiteral("message ") + text;
    }
    // Counted, not put into the output: the header itself comes with the next printHeader.
    void requireHeader() override { ++headerRequests; }
    void flushLineBuffers(bool) override { }
    void appendLineBreak() override { }
    void resetLineBuffers() override { ++lineBufferResets; }
    void triggerSnapshot() override { output << QStringLiteral("snapshot"); }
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
