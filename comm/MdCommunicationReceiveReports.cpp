// The line errors a receive record carries, reported into the communication windows in a fixed
// order (some of them make the record's data useless), and the overflows of the receive queue.
#include "comm/MdCommunication.h"

#include "project/settings/ProgramSettings.h"

namespace {

constexpr uint16_t inputOverflowBit = 0x0001;
constexpr uint16_t overrunBit = 0x0002;
constexpr uint16_t framingBit = 0x0008;
constexpr uint16_t ioErrorBit = 0x0020;
const QString lineBreak = QStringLiteral("\r\n");
const QString tooSlow = QStringLiteral("Tessaline/PC is too slow, some packets have been dropped.");

} // namespace

// The windows jump to the present and reading goes on; the overflow is reported when it ends.
void MdCommunication::eraseFullRxQueue()
{
    rxQueueErase();
    rxOverflow.active = true;
    displayTooSlow = true;
}

// Workers drop what a full queue refuses also between the loop's looks at it.
void MdCommunication::followRxOverflow(bool caughtUp)
{
    const int32_t dropped = rxQueueDropped();
    if (dropped > 0) {
        rxOverflow.active = true;
        rxOverflow.droppedWords += dropped;
        displayTooSlow = true;
    } else if (caughtUp) {
        endRxOverflow();
    }
}

void MdCommunication::endRxOverflow()
{
    if (!rxOverflow.active)
        return;
    rxOverflow.droppedWords += rxQueueDropped();
    QString names = channel1Name();
    if (monitoringMode())
        names += QStringLiteral(" / ") + channel2Name();
    QString text = QStringLiteral("Input data queue overflow on ") + names + lineBreak + tooSlow + lineBreak;
    // The outside driver does not count what it drops.
    if (rxOverflow.droppedWords > 0)
        text += QString::number(rxOverflow.droppedWords)
            + QStringLiteral(" bytes were dropped from the windows and logs.") + lineBreak;
    printReport(text);
    rxOverflow = {};
}

QString MdCommunication::rxChannelName(int16_t direction) const
{
    return monitoringMode() && direction == 1 ? channel2Name() : channel1Name();
}

bool MdCommunication::reportRxStatusErrors(const RxRecordRange &record)
{
    const auto status = static_cast<uint16_t>(statusWord);
    const QString name = rxChannelName(record.direction);
    auto report = [this](const QString &cause, const QString &explanation) {
        printReport(cause + lineBreak + explanation + lineBreak);
    };
    if (record.queueNumber == 1 || record.queueNumber == 2)
        followChannelLoss(record);
    else if ((status & ioErrorBit) != 0)
        report(QStringLiteral("General I/O error on ") + name,
            QStringLiteral("General error while accessing the communication port"));
    if ((status & overrunBit) != 0)
        report(QStringLiteral("COM port overrun on ") + name,
            QStringLiteral("The COM device reports lost bytes. Possible cause: FiFo buffer has been "
                           "disabled by user."));
    if ((status & inputOverflowBit) != 0) {
        // The accessory's own records report its buffer; what it lost is stale in the queue too.
        if (isKestroTapMonitoring() && record.queueNumber == 0) {
            report(QStringLiteral("Tap Kestro / Wendel-Tap buffer overflow "), tooSlow);
            rxQueueErase();
        } else {
            report(QStringLiteral("Input buffer overflow on ") + name, tooSlow);
        }
    }
    if (ProgramSettings::showFrameErrors && (status & framingBit) != 0)
        report(QStringLiteral("Frame Error on ") + name,
            QStringLiteral("Check your serial port settings (baud rate, data bits, ...)"));
    return (status & (ioErrorBit | overrunBit | inputOverflowBit)) != 0;
}

// A worker reports a lost device again and again while it tries to reopen it; the windows and the
// logs get the loss once. Whatever else the channel delivers afterwards (the return entry of a COM
// port, data of a device that has no such entry) tells that it is back.
void MdCommunication::followChannelLoss(const RxRecordRange &record)
{
    const auto status = static_cast<uint16_t>(statusWord);
    bool &lost = lostByDirection[static_cast<std::size_t>(record.direction)];
    const bool lostNow = (status & ioErrorBit) != 0;
    if (lostNow == lost)
        return;
    lost = lostNow;
    const QString name = rxChannelName(record.direction);
    if (lostNow)
        printReport(QStringLiteral("General I/O error on ") + name + lineBreak
            + QStringLiteral("General error while accessing the communication port") + lineBreak);
    else
        printReport(QStringLiteral("Communication port ") + name + QStringLiteral(" is back") + lineBreak
            + QStringLiteral("The port was opened again with its settings") + lineBreak);
}

bool MdCommunication::channelLost(int32_t number) const
{
    // In Send/Receive mode channel 1's records arrive as received data.
    const std::size_t direction = number == 1 && monitoringMode() ? 0 : 1;
    return lostByDirection[direction];
}
