// Text notes of the tap accessory in the receive queue: shown as reports, and the scan results
// and firmware version the status bar shows taken from them.
#include "comm/MdCommunication.h"

#include "comm/CommDisplay.h"
#include "platform/AnsiCodePage.h"
#include "sequence/MainWindowServices.h"

#include <optional>

namespace {

constexpr int16_t silentNoteQueue = 100;
constexpr int16_t channel1NoteQueue = 101;
const QString scanResultsPrefix = QStringLiteral("KESTROSCAN results: ");
const QString versionPrefix = QStringLiteral("KESTROVERSION: ");

// The text after prefix where it occurs; none when it does not.
std::optional<QString> textAfter(const QString &text, const QString &prefix)
{
    const qsizetype at = text.indexOf(prefix);
    if (at < 0)
        return std::nullopt;
    return text.mid(at + prefix.size());
}

} // namespace

void MdCommunication::takeRxTextNote(RxRecordRange &record)
{
    QString text;
    text.reserve(record.last - record.first + 1);
    for (int32_t i = record.first; i <= record.last; ++i) {
        const auto byte = static_cast<uint8_t>(rxRecordBuffer[i] & 0xFF);
        text += byte < 32 ? QChar(u' ') : AnsiCodePage::character(byte);
    }
    // The note's words are no data.
    record.first = record.last + 1;

    if (record.queueNumber > silentNoteQueue) {
        CommDisplay &display = CommDisplay::current();
        display.printHeader(record.queueNumber == channel1NoteQueue ? 0 : 1, true, recordDate,
            static_cast<int16_t>(recordMs));
        display.printMessage(QStringLiteral("TESSALINE reports: ") + text, true);
    }
    if (const std::optional<QString> scanResult = textAfter(text, scanResultsPrefix)) {
        if (record.queueNumber == channel1NoteQueue)
            kestroScanResult1 = channelHeader1 + *scanResult;
        else
            kestroScanResult2 = channelHeader2 + *scanResult;
    }
    if (const std::optional<QString> version = textAfter(text, versionPrefix)) {
        kestroFirmwareVersion = *version;
        MainWindowServices::current().setAdditionalClickLabels();
    }
}
