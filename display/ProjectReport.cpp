/*
 * Builds the project report as a list of lines to be laid out by whoever prints it; nothing is
 * drawn here. projectReport hands one Report collector through the sections in turn, each adding
 * its lines at the end, so the order of the calls is the order on paper. The data is read straight
 * from ProgramSettings and the sequence lists at the time of the call, and the finished list is
 * moved out to the caller.
 */
#include "display/ProjectReport.h"

#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/RepeatInterval.h"
#include "sequence/SequenceCodec.h"
#include "sequence/modSequenceManagement.h"

#include <QLocale>
#include <array>

namespace {

// Collects the lines in printing order. The braced values follow the field order of ReportLine
// (text, bold, separator, rule), so reordering those fields would change what is built here.
class Report
{
public:
    void line(const QString &text = QString()) { m_lines.push_back({ text }); }
    void bold(const QString &text, const QString &separator = QStringLiteral(" "))
    {
        m_lines.push_back({ text, true, separator });
    }
    void rule() { m_lines.push_back({ QString(), false, QStringLiteral(" "), true }); }
    // A section heading: bold, a rule under it and an empty line.
    void heading(const QString &text)
    {
        bold(text);
        rule();
        line();
    }
    // Moves the lines out, so it has to be the last call on a Report.
    std::vector<ReportLine> take() { return std::move(m_lines); }

private:
    std::vector<ReportLine> m_lines;
};

// The date takes the locale's short form, the time a fixed 24-hour form such as 14:03:20.
QString printedTime(const QDateTime &at)
{
    const QLocale locale;
    return locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + at.time().toString(QStringLiteral("hh:mm:ss"));
}

QString parityErrorCharacter(uint8_t code)
{
    // seqArrayToAscii takes a sequence, so the single code is passed as one that ends right after
    // it.
    const std::array<SequenceElement, 2> character = { code, sequenceEndMarker };
    return QStringLiteral("Parity Error character: ") + QString::number(code) + QStringLiteral(" ('")
        + Common_Function::seqArrayToAscii(character, false) + QStringLiteral("')");
}

void communicationSettings(Report &report)
{
    const CommSettingsRecord &settings = ProgramSettings::commSettings;
    report.heading(QStringLiteral("Project Settings"));
    report.bold(QStringLiteral("Communication Mode"));
    // Type 1 prints two receive channels; every other value is printed as Send/Receive with
    // channel A alone.
    if (settings.CommType == 1) {
        report.line(QStringLiteral("Monitoring (receive only)"));
        report.line(QStringLiteral("Receive channel 1 data from: ") + settings.CommChannelA);
        report.line(QStringLiteral("Receive channel 2 data from: ") + settings.CommChannelB);
    } else {
        report.line(QStringLiteral("Send/Receive"));
        report.line(QStringLiteral("Send/Receive on channel: ") + settings.CommChannelA);
    }
    report.line();
    report.bold(QStringLiteral("COM Port Settings"));
    report.line(QStringLiteral("Baud Rate: ") + QString::number(settings.CommSpeed));
    report.line(QStringLiteral("Parity: ") + MdCommunication::parityName(settings.CommParity));
    report.line(parityErrorCharacter(settings.CommParErrChar));
    report.line(QStringLiteral("Data Bits:") + MdCommunication::dataBitsName(settings.CommDataBits));
    report.line(QStringLiteral("Stop Bits:") + MdCommunication::stopBitsName(settings.CommStopBits));
    report.line(
        QStringLiteral("Flow Control: ") + MdCommunication::flowControlName(settings.CommFlowControl));
    const QLatin1String accessory("WTP");
    // One channel name beginning with WTP is enough to print the level.
    if (settings.CommChannelA.startsWith(accessory) || settings.CommChannelB.startsWith(accessory))
        report.line(QStringLiteral("Wendel-Tap Signal Level: ")
            + MdCommunication::signalLevelName(settings.WendelTapSignalingLevel));
}

// The number is the position in the list, counted from 0: index 2 with the name Ping gives "2 -
// Ping".
QString numbered(int index, const QString &name)
{
    return QString::number(index) + QStringLiteral(" - ") + name;
}

void sendSequences(Report &report)
{
    report.heading(QStringLiteral("Send Sequences"));
    // The count, not the size of the list, sets how many records are printed, so the list must
    // hold at least that many.
    for (int i = 0; i < modSequenceManagement::sendSeqCount; ++i) {
        const SendSequenceRecord &record = modSequenceManagement::sendSeqList[static_cast<size_t>(i)];
        report.bold(numbered(i, record.name));
        report.line(record.sequence.getSeqPrintText(ProgramSettings::sequenceDisplayMode));
        if (record.repeat > 0)
            report.line(QStringLiteral("Repeat sequence every ")
                + RepeatInterval::secondsText(record.repeatInterval) + QStringLiteral(" seconds"));
        report.line();
    }
}

// Gives an empty text when neither option is set; receiveSequence then leaves the line out. The
// case of both must come first, or the line break test would hide the time stamp.
QString commentOptions(const ReceiveSequenceRecord &record)
{
    const bool lineBreak = record.lineBreakAfterComment > 0;
    const bool timeStamp = record.timeStampAfterComment > 0;
    if (lineBreak && timeStamp)
        return QStringLiteral("Line break and time stamp after comment");
    if (lineBreak)
        return QStringLiteral("Line break after comment");
    if (timeStamp)
        return QStringLiteral("Time stamp after comment");
    return QString();
}

void receiveSequence(Report &report, int index, const ReceiveSequenceRecord &record)
{
    report.bold(numbered(index, record.name));
    report.line(record.sequence.getSeqPrintText(ProgramSettings::sequenceDisplayMode));
    report.line(record.active != 0 ? QStringLiteral("Receive sequence is active")
                                   : QStringLiteral("Receive sequence is inactive"));
    // An answer index that no longer names a send sequence names no answer.
    if (record.answerIndex >= 0 && record.answerIndex < modSequenceManagement::sendSeqCount)
        report.line(QStringLiteral("Respond with the following send sequence: ")
            + modSequenceManagement::sendSeqList[static_cast<size_t>(record.answerIndex)].name);
    if (!record.comment.isEmpty())
        report.line(QStringLiteral("After receiving the sequence, insert comment: ") + record.comment);
    // Does not depend on the comment above: the options are printed even when the comment is
    // empty.
    if (const QString options = commentOptions(record); !options.isEmpty())
        report.line(options);
    if (record.snapshotTrigger > 0)
        report.line(QStringLiteral("Use as a trigger when taking a snapshot"));
    if (record.stopCommunication > 0)
        report.line(QStringLiteral("Stop communication after detecting this sequence"));
    report.line();
}

} // namespace

std::vector<ReportLine> projectReport(const QDateTime &printedAt)
{
    Report report;
    report.bold(MdMain::productName() + QStringLiteral(" - ") + printedTime(printedAt));
    // Separated at the slash, so a long path wraps between folders and not at blanks in their
    // names.
    report.bold(ProgramSettings::projectPath + ProgramSettings::projectName + QStringLiteral(".ptp"),
        QStringLiteral("/"));
    report.line();
    report.line();
    communicationSettings(report);
    report.line();
    report.line();
    sendSequences(report);
    report.line();
    report.line();
    report.heading(QStringLiteral("Receive Sequences"));
    for (int i = 0; i < modSequenceManagement::receiveSeqCount; ++i)
        receiveSequence(report, i, modSequenceManagement::receiveSeqList[static_cast<size_t>(i)]);
    return report.take();
}
