/*
 * Moves the communication settings between the settings store and the shared record commSettings,
 * and corrects that record. Loading reads the fields with defaults and ends with
 * validateCommSettings, which also passes the result to the channel objects. Saving writes the
 * record as it stands and does not validate it first. Some values have a stored form unlike their
 * form in the record, so a change to loading usually needs its counterpart in saving.
 */
#include "project/CommSettings.h"

#include "comm/ChannelSettingsString.h"
#include "comm/MdCommunication.h"
#include "project/CommSettingsTextForms.h"
#include "project/SettingsFields.h"
#include "project/settings/SettingsStore.h"

#include <algorithm>

namespace ProgramSettings {
namespace {

const QString communication = QStringLiteral("Communication");

// Tested by prefix, so anything after the three letters is accepted; upper and lower case differ.
bool isAccessoryPort(const QString &channel)
{
    return channel.startsWith(QLatin1String("WTP"));
}

bool isDevicePort(const QString &channel)
{
    return channel.startsWith(QLatin1String("COM")) || channel.startsWith(QLatin1String("TAP"))
        || isAccessoryPort(channel);
}

QString readText(const char *key, const QString &defaultValue)
{
    return getSettingValue(communication, QLatin1String(key), defaultValue);
}

} // namespace

// Reads the old port numbers first, because they provide the defaults for the channel texts: with
// CommPortA at 3 and no CommChannelA, channel A becomes "COM3".
void loadCommSettings()
{
    CommSettingsRecord &record = commSettings;
    fields::readInteger<int32_t>(communication, QStringLiteral("CommType"), record.CommType, 0);
    int16_t portA = 1;
    int16_t portB = 2;
    fields::readInteger<int16_t>(communication, QStringLiteral("CommPortA"), portA, 1);
    fields::readInteger<int16_t>(communication, QStringLiteral("CommPortB"), portB, 2);
    record.CommChannelA = readText("CommChannelA", comPortName(portA));
    record.CommChannelB = readText("CommChannelB", comPortName(portB));
    // The speed is stored as text and may be damaged or edited; parseBaudRate turns whatever it
    // finds into a number from 0 up.
    record.CommSpeed = parseBaudRate(readText("CommSpeedStr", QStringLiteral("9600")));
    fields::readInteger<int32_t>(communication, QStringLiteral("CommParity"), record.CommParity, 2);
    record.CommParity = std::clamp(record.CommParity, 0, 4);
    fields::readInteger<uint8_t>(communication, QStringLiteral("CommParErrChar"), record.CommParErrChar, 63);
    fields::readInteger<int32_t>(communication, QStringLiteral("CommDataBits"), record.CommDataBits, 4);
    // A negative number becomes 0 here, which validateCommSettings then turns into 1; a 9 becomes
    // 4.
    record.CommDataBits = std::clamp(record.CommDataBits, 0, 4);
    fields::readInteger<int32_t>(communication, QStringLiteral("CommStopBits"), record.CommStopBits, 0);
    record.CommStopBits = std::clamp(record.CommStopBits, 0, 2);
    record.CommFlowControl = flowControlFromCode(readText("CommFlowControl", QStringLiteral("0")));
    fields::readInteger<int32_t>(
        communication, QStringLiteral("WendelTapSignalingLevel"), record.WendelTapSignalingLevel, 0);
    record.ChannelAliasA = readText("ChannelAliasA", QString());
    record.ChannelAliasB = readText("ChannelAliasB", QString());
    // Must come last, as its checks combine several fields, such as speed with channels and flow
    // control with channel A.
    validateCommSettings();
}

void saveCommSettings()
{
    // Lives until the function returns, so it spans the writes below.
    const SettingsStore::Batch batch;
    const CommSettingsRecord &record = commSettings;
    fields::writeInteger(communication, QStringLiteral("CommType"), record.CommType);
    // The old number is written beside the channel text: "COM3" gives 3, and a channel that is no
    // COM port gives 1.
    fields::writeInteger(communication, QStringLiteral("CommPortA"), comPortNumber(record.CommChannelA));
    fields::writeInteger(communication, QStringLiteral("CommPortB"), comPortNumber(record.CommChannelB));
    saveSettingValue(communication, QStringLiteral("CommChannelA"), record.CommChannelA);
    saveSettingValue(communication, QStringLiteral("CommChannelB"), record.CommChannelB);
    // One accessory port on either channel is enough for the speed marker.
    const bool accessory = isAccessoryPort(record.CommChannelA) || isAccessoryPort(record.CommChannelB);
    // Speed 0 with an accessory port is stored as "1", and validateCommSettings turns the 1 back
    // into 0 on loading. Both places must agree on the marker and on the accessory test.
    saveSettingValue(communication, QStringLiteral("CommSpeedStr"),
        record.CommSpeed == 0 && accessory ? QStringLiteral("1")
                                           : MdCommunication::longToText(record.CommSpeed));
    fields::writeInteger(communication, QStringLiteral("CommParity"), record.CommParity);
    fields::writeInteger(communication, QStringLiteral("CommParErrChar"), record.CommParErrChar);
    fields::writeInteger(communication, QStringLiteral("CommDataBits"), record.CommDataBits);
    fields::writeInteger(communication, QStringLiteral("CommStopBits"), record.CommStopBits);
    // Goes through the code table, as the stored code is not the mode number for modes 5 and 6.
    saveSettingValue(
        communication, QStringLiteral("CommFlowControl"), flowControlToCode(record.CommFlowControl));
    fields::writeInteger(
        communication, QStringLiteral("WendelTapSignalingLevel"), record.WendelTapSignalingLevel);
    saveSettingValue(communication, QStringLiteral("ChannelAliasA"), record.ChannelAliasA);
    saveSettingValue(communication, QStringLiteral("ChannelAliasB"), record.ChannelAliasB);
}

// Corrects the record in an order that matters: flow control is judged by the channel as it came
// in, then unusable channels are replaced, then the speed marker is judged by the channels that
// remain. The ranges follow, and the channel objects are set up at the end.
void validateCommSettings()
{
    CommSettingsRecord &record = commSettings;
    // An unknown level falls back to 0 instead of the nearest limit, so 5 becomes 0 and not 2.
    if (record.WendelTapSignalingLevel < 0 || record.WendelTapSignalingLevel > 2)
        record.WendelTapSignalingLevel = 0;
    // Cut before the blanks go, as the dialog's alias box cuts what it is given before the box is
    // left and trimmed.
    for (QString *alias : { &record.ChannelAliasA, &record.ChannelAliasB }) {
        alias->truncate(CommSettingsRecord::maxAliasLength);
        *alias = alias->trimmed();
    }
    // Before channel 1 may be replaced below: a channel that was no COM port had no flow control.
    if (record.CommType == 0 && !record.CommChannelA.startsWith(QLatin1String("COM")))
        record.CommFlowControl = 0;
    // Replaces index 0 by 1, so a stored 0 does not come back as 0 after loading.
    if (record.CommDataBits == 0)
        record.CommDataBits = 1;
    // A channel text longer than any legal one is kept only as far as it stays refused: the
    // boxes, status texts and stores that quote or keep it copy no more than that.
    record.CommChannelA = ChannelSettingsString::keptText(record.CommChannelA);
    record.CommChannelB = ChannelSettingsString::keptText(record.CommChannelB);
    // Channel A is settled first, because the replacement for channel B depends on it.
    if (!isDevicePort(record.CommChannelA))
        record.CommChannelA = QStringLiteral("COM1");
    // Picks a port other than channel A's: if A is "COM2", B becomes "COM1"; if A has just fallen
    // back to "COM1", B becomes "COM2".
    if (!isDevicePort(record.CommChannelB))
        record.CommChannelB
            = record.CommChannelA == QLatin1String("COM2") ? QStringLiteral("COM1") : QStringLiteral("COM2");
    // Without an accessory port a speed of 1 is an ordinary value and stays.
    if (record.CommSpeed == 1
        && (isAccessoryPort(record.CommChannelA) || isAccessoryPort(record.CommChannelB)))
        record.CommSpeed = 0;
    // Records also come from project files, which nothing else holds in range; every table
    // and list indexed by these fields relies on it.
    record.CommType = std::clamp(record.CommType, 0, 1);
    record.CommParity = std::clamp(record.CommParity, 0, 4);
    record.CommDataBits = std::clamp(record.CommDataBits, 0, 4);
    record.CommStopBits = std::clamp(record.CommStopBits, 0, 2);
    // The upper limit 6 is the last mode in the flow control code table.
    record.CommFlowControl = std::clamp(record.CommFlowControl, 0, 6);
    // Follows the corrections, so that the channel objects are set up from the corrected record.
    MdCommunication::current().setupCommChannelObjects();
}

} // namespace ProgramSettings
