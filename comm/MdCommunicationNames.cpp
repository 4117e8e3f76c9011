// The name tables of the serial line parameters, and the settings texts of the two channels
// built from the project's communication settings.
#include "comm/MdCommunication.h"

#include "comm/ChannelSettingsString.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/InternalError.h"

#include <QStringList>
#include <array>

namespace {

// Turns numeric communication settings into text: table indexes into names, and a channel's
// settings into the string that CommunicationPortInit hands to the channel. channelSettingsString
// picks the channel and, for a device port, appends the fields that serialParameterString builds.
// Parity, data bits and stop bits come from the same tables as the name lookups, so reordering or
// rewording those entries also changes what the channel receives.
const std::array<const char *, 15> baudRateNames = { "110", "300", "600", "1200", "2400", "4800", "9600",
    "14400", "19200", "28800", "38400", "56000", "57600", "115200", "230400" };
const std::array<const char *, 5> dataBitsNames = { "4", "5", "6", "7", "8" };
const std::array<const char *, 3> stopBitsNames = { "1", "1.5", "2" };
const std::array<const char *, 5> parityNames = { "Even", "Mark", "None", "Odd", "Space" };
const std::array<const char *, 7> flowControlNames
    = { "No Handshaking", "Manual RTS/DTR Control", "RTS/CTS Handshaking", "XON/XOFF Handshaking",
          "RTS/CTS + XON/XOFF", "RTS/CTS (Single Byte)", "RTS high while sending" };
const std::array<const char *, 3> signalLevelNames = { "0-RS232/TTL", "1-RS485/422", "2-Inverted" };

// N comes from the table itself, so the upper bound follows when entries are added. An index
// outside the table gives an empty string, which serialParameterString would join as an empty
// field.
template <std::size_t N> QString nameAt(const std::array<const char *, N> &table, int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return QString();
    return QLatin1String(table[static_cast<std::size_t>(index)]);
}

bool isDevicePortName(const QString &channel)
{
    return channel.startsWith(QLatin1String("COM")) || channel.startsWith(QLatin1String("TAP"))
        || channel.startsWith(QLatin1String("WTP"));
}

// The flow keyword of a settings text: Monitoring listens only, so it never drives a line.
QString flowKeyword(const CommSettingsRecord &settings)
{
    if (settings.CommType != 0)
        return QStringLiteral("OFF");
    // Modes 2 and 5 share one keyword. Manual control, mode 1, gets OFF, and CommunicationPortInit
    // sets RTS and DTR itself.
    switch (settings.CommFlowControl) {
    case 2:
    case 5:
        return QStringLiteral("RTSCTS");
    case 3:
        return QStringLiteral("XONXOFF");
    case 6:
        return QStringLiteral("RTSSEND");
    default:
        return QStringLiteral("OFF");
    }
}

} // namespace

QString MdCommunication::baudRateName(int32_t index)
{
    return nameAt(baudRateNames, index);
}

QString MdCommunication::dataBitsName(int32_t index)
{
    return nameAt(dataBitsNames, index);
}

QString MdCommunication::stopBitsName(int32_t index)
{
    return nameAt(stopBitsNames, index);
}

QString MdCommunication::parityName(int32_t index)
{
    return nameAt(parityNames, index);
}

QString MdCommunication::flowControlName(int32_t mode)
{
    return nameAt(flowControlNames, mode);
}

QString MdCommunication::signalLevelName(int32_t index)
{
    return nameAt(signalLevelNames, index);
}

int32_t MdCommunication::baudRateIndex(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (std::size_t index = 0; index < baudRateNames.size(); ++index) {
        if (trimmed == QLatin1String(baudRateNames[index]))
            return static_cast<int32_t>(index);
    }
    // Text that matches no entry falls back to index 6, "9600". Only outer blanks are ignored, so
    // "9600 baud" ends here too.
    return 6;
}

QString MdCommunication::longToText(int32_t value)
{
    return QString::number(value);
}

QString MdCommunication::channelSettingsString(int32_t channelIndex)
{
    const CommSettingsRecord &settings = ProgramSettings::commSettings;
    if (channelIndex != 0 && channelIndex != 1) {
        Common_Function::raiseInternalError(Common_Function::illegalValueError,
            QStringLiteral("setupCommChannelObjects: Illegal channel no."), QStringLiteral("frmMain"));
    }
    // A text longer than any legal one is handed on only as far as it stays refused.
    const QString channel
        = ChannelSettingsString::keptText(channelIndex == 0 ? settings.CommChannelA : settings.CommChannelB);
    // Other channel names go out without serial parameters.
    if (!isDevicePortName(channel))
        return channel;
    return channel + QLatin1Char(':') + serialParameterString();
}

QString MdCommunication::serialParameterString()
{
    const CommSettingsRecord &settings = ProgramSettings::commSettings;
    // Channel A alone decides this, also when the text is built for channel B.
    const bool accessory = settings.CommChannelA.startsWith(QLatin1String("WTP"));
    // Speed 0 without the accessory replaces the whole parameter list, giving for example
    // "COM1:NONE"; with it, only the baud field becomes NONE and the other fields still follow.
    if (settings.CommSpeed == 0 && !accessory)
        return QStringLiteral("NONE");
    const QString baud = settings.CommSpeed == 0 ? QStringLiteral("NONE") : longToText(settings.CommSpeed);
    QStringList fields { baud, parityName(settings.CommParity), dataBitsName(settings.CommDataBits),
        stopBitsName(settings.CommStopBits) };
    // Upper case turns the table's "None" into "NONE". Speed 9600, parity 2, data bits 4 and stop
    // bits 0 give "9600,NONE,8,1"; flow mode 2 with CommType 0 and an error character of 0 then
    // adds ",RTSCTS,0".
    QString text = fields.join(QLatin1Char(',')).toUpper();
    text += QLatin1Char(',') + flowKeyword(settings);
    text += QLatin1Char(',') + QString::number(settings.CommParErrChar);
    if (accessory)
        text += QLatin1Char(',') + QString::number(settings.WendelTapSignalingLevel);
    return text;
}
