/*
 * Builds the text of a project file in memory, one line after another, from the settings and the
 * send and receive records. The version number steers everything: it decides which blocks and
 * lines appear, how channels are written and which special characters a sequence may keep. A
 * version line comes first, then the settings blocks, the send records and the receive records,
 * each block closed by an empty line. Values carry no labels of their own, so their order within a
 * block is the file format.
 */
#include "project/ProjectFileWriter.h"

#include "project/CommSettingsTextForms.h"
#include "project/ProjectFileKeywords.h"

#include <cstdlib>

namespace ProjectFileWriter {

namespace {

const QString lineEnd = QStringLiteral("\r\n");

// Builds the file line by line.
class Lines
{
public:
    void add(const QString &line) { m_text += line + lineEnd; }
    void add(int64_t number) { add(QString::number(number)); }
    // A text field; a line break inside it would shift every later line of the file, so it
    // becomes a blank.
    void addText(QString text)
    {
        // CR and LF are replaced one by one, so a CR LF pair becomes two blanks.
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        add(text);
    }
    // Keyword and text share one line. With an empty text the line is still written, as the
    // keyword and a blank, so the number of lines in a record does not depend on its content.
    void addPrefixed(const QString &keyword, const QString &text)
    {
        addText(keyword + QLatin1Char(' ') + text);
    }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// From version 8 on a channel is stored as its text, before that as a COM number. speedInFile and
// channelInFile both ask here, so the two lines always agree on the form.
bool writesChannelTexts(int16_t version)
{
    return version >= 8;
}

// Baud rate None is stored as 1 for a tap-accessory channel, which needs no line parameters;
// only a file that names the channel can tell the two apart, so files with COM numbers keep 0.
int32_t speedInFile(const CommSettingsRecord &settings, int16_t version)
{
    // One such channel is enough: with speed 0 and a "WTP" text in either channel, version 8 gets
    // 1 and version 7 gets 0.
    const bool wtpChannel = settings.CommChannelA.startsWith(QLatin1String("WTP"))
        || settings.CommChannelB.startsWith(QLatin1String("WTP"));
    if (settings.CommSpeed == 0 && wtpChannel && writesChannelTexts(version))
        return 1;
    return settings.CommSpeed;
}

QString channelInFile(const QString &channel, int16_t version)
{
    return writesChannelTexts(version) ? channel : QString::number(ProgramSettings::comPortNumber(channel));
}

void addSettings(Lines &lines, int16_t version, const CommSettingsRecord &settings, int32_t commDisplayMode)
{
    using namespace ProjectFileKeywords;
    lines.add(commSettings);
    lines.add(settings.CommType);
    lines.addText(channelInFile(settings.CommChannelA, version));
    lines.addText(channelInFile(settings.CommChannelB, version));
    lines.add(speedInFile(settings, version));
    lines.add(settings.CommParity);
    lines.add(settings.CommParErrChar);
    lines.add(settings.CommDataBits);
    lines.add(settings.CommStopBits);
    lines.add(ProgramSettings::flowControlToCode(settings.CommFlowControl));
    lines.add(QString());
    // The blocks build on each other: version 6 ends after the communication settings, version 7
    // adds the display mode, and versions 8 and 9 add the two blocks below as well.
    if (version >= 7) {
        lines.add(commDisplay);
        lines.add(commDisplayMode);
        lines.add(QString());
    }
    if (version >= 8) {
        lines.add(wendelTap);
        lines.add(settings.WendelTapSignalingLevel);
        lines.add(QString());
        lines.add(channelAlias);
        lines.addText(settings.ChannelAliasA);
        lines.addText(settings.ChannelAliasB);
        lines.add(QString());
    }
}

void addSend(Lines &lines, int16_t version, int index, const SendSequenceRecord &record)
{
    using namespace ProjectFileKeywords;
    lines.add(send);
    lines.add(index);
    lines.addText(record.name);
    lines.add(ProgramSettings::sequenceToFileText(record.sequence, version, false));
    lines.add(record.repeat);
    lines.add(repeatIntervalText(record.repeatInterval));
    // Depends on the version alone, not on whether a specification is set, so every send record of
    // a version 9 file has the same number of lines.
    if (version >= 9)
        lines.addPrefixed(checksum, record.checksumSpec);
    lines.add(QString());
}

void addReceive(Lines &lines, int16_t version, int index, const ReceiveSequenceRecord &record)
{
    using namespace ProjectFileKeywords;
    lines.add(receive);
    lines.add(index);
    lines.addText(record.name);
    lines.add(ProgramSettings::sequenceToFileText(record.sequence, version, true));
    // Written unchanged as a list position. It matches the file because the send records are
    // numbered by their position too, starting at 0.
    lines.add(record.answerIndex);
    lines.add(record.active);
    lines.addPrefixed(comment, record.comment);
    lines.add(record.lineBreakAfterComment);
    lines.add(record.snapshotTrigger);
    lines.add(record.stopCommunication);
    lines.add(record.timeStampAfterComment);
    if (version >= 9) {
        lines.addPrefixed(checksum, record.checksumSpec);
        lines.add(record.checksumValidation);
    }
    lines.add(QString());
}

} // namespace

// One record with a specification in either list settles it, because files below version 9 have no
// line for it and it would be lost. Two empty lists give 8.
int16_t automaticVersion(std::span<const SendSequenceRecord> sendSequences,
    std::span<const ReceiveSequenceRecord> receiveSequences)
{
    for (const SendSequenceRecord &record : sendSequences) {
        if (!record.checksumSpec.isEmpty())
            return 9;
    }
    for (const ReceiveSequenceRecord &record : receiveSequences) {
        if (!record.checksumSpec.isEmpty())
            return 9;
    }
    return 8;
}

QString projectFileText(int16_t version, const CommSettingsRecord &settings, int32_t commDisplayMode,
    std::span<const SendSequenceRecord> sendSequences,
    std::span<const ReceiveSequenceRecord> receiveSequences)
{
    Lines lines;
    lines.add(ProjectFileKeywords::version);
    lines.add(version);
    lines.add(QString());
    addSettings(lines, version, settings, commDisplayMode);
    // The index is the position in the span, so the numbering starts at 0 and has no gaps; the
    // receive records below start again at 0.
    for (std::size_t i = 0; i < sendSequences.size(); ++i)
        addSend(lines, version, static_cast<int>(i), sendSequences[i]);
    for (std::size_t i = 0; i < receiveSequences.size(); ++i)
        addReceive(lines, version, static_cast<int>(i), receiveSequences[i]);
    return lines.text();
}

QString projectFileText(int16_t version, const ProjectFileContent &content)
{
    return projectFileText(version, content.commSettings, content.commDisplayMode, content.sendSequences,
        content.receiveSequences);
}

QString repeatIntervalText(int32_t milliseconds)
{
    // Widened before taking the absolute value, since the lowest 32-bit number has no positive
    // counterpart in 32 bits.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(milliseconds));
    // The sign is set apart because whole seconds of 0 could not carry it: -500 gives "-", no
    // seconds and then ".5", so "-.5".
    QString text = milliseconds < 0 ? QStringLiteral("-") : QString();
    const int64_t seconds = magnitude / 1000;
    if (seconds != 0)
        text += QString::number(seconds);
    // Padding to three digits keeps the place value: 10 ms becomes "010", then "01" and finally
    // ".01"; unpadded it would end up as ".1". For 5000 the "000" is chopped away completely,
    // which leaves "5" without a point.
    QString fraction = QStringLiteral("%1").arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    // For 0 neither seconds nor fraction add anything, so the digit has to be given here.
    return magnitude == 0 ? QStringLiteral("0") : text;
}

} // namespace ProjectFileWriter

namespace ProgramSettings {

QString sequenceToFileText(const ClSequence &sequence, int16_t version, bool isReceiveSequence)
{
    // Filtering changes the sequence it is called on, so it works on a copy and the project keeps
    // its special characters.
    ClSequence copy;
    copy.copyFrom(sequence);
    // The text passed to the filter lists the characters that stay. Send sequences of version 7
    // match neither branch and go out unfiltered.
    if (version <= 6)
        copy.filterSpecialCharacters(QStringLiteral("?#"));
    else if (version == 7 && isReceiveSequence)
        copy.filterSpecialCharacters(QStringLiteral("?#%"));
    return copy.getSeqRepresentation(SequenceRepresentation::HEX, true);
}

} // namespace ProgramSettings
