/*
 * Plays a fixed two-port exchange into the current CommDisplay, each piece of data preceded by its
 * header. The line buffers are flushed before the main window copies the finished text.
 */
#include "ui/CommWindowsScreenshot.h"

#include "comm/CommDisplay.h"
#include "sequence/MainWindowServices.h"

#include <vector>

namespace CommWindowsScreenshot {
namespace {

std::vector<SequenceElement> elements(const char *bytes)
{
    std::vector<SequenceElement> out;
    // Stops at the first zero byte, so a sample cannot contain one. The unsigned cast keeps bytes
    // above 127 from turning negative, where 0xFF could pass for the end marker.
    for (const char *b = bytes; *b; ++b)
        out.push_back(static_cast<SequenceElement>(static_cast<unsigned char>(*b)));
    out.push_back(sequenceEndMarker);
    return out;
}

} // namespace

void renderSample()
{
    CommDisplay &display = CommDisplay::current();
    display.startHeaders(QStringLiteral("[COM1] - "), QStringLiteral("[COM2] - "));
    const QDateTime now = QDateTime::currentDateTime();
    const auto send = [&](int16_t direction, int16_t ms, const char *bytes) {
        const std::vector<SequenceElement> data = elements(bytes);
        display.printHeader(direction, true, now, ms);
        // The last index leaves out the end marker: "ATI\r\n" gives six elements, so 4.
        display.printAndLogIntCommData(direction, false, data, 0, int32_t(data.size()) - 2);
    };
    send(0, 100, "AT+GMR\r\n");
    send(1, 112, "\x02V2.4.11\x03\r\nOK\r\n");
    display.printMessage(QStringLiteral("\r\n") + display.formatTimeStamp(now, 120)
            + QStringLiteral("TESSALINE reports: a receive sequence matched\r\n"),
        false);
    send(0, 250, "ATI\r\n");
    display.flushLineBuffers(false);
    MainWindowServices::current().copyCommWindowBuffers();
}

} // namespace CommWindowsScreenshot
