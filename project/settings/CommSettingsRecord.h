#pragma once

#include <QString>
#include <cstdint>

// The project's communication settings; defaults as for a store without a "Communication"
// section.
struct CommSettingsRecord
{
    // An alias is a label: it is kept to what the settings dialog's alias box takes (a one-line
    // text box's own limit), wherever it comes from, so that no file carries more of it.
    static constexpr qsizetype maxAliasLength = 32767;

    int32_t CommType = 0; // 0 Send/Receive, 1 Monitoring
    QString CommChannelA = QStringLiteral("COM1"); // channel 1 name or settings string
    QString CommChannelB = QStringLiteral("COM2");
    int32_t CommSpeed = 9600; // 0: no line parameters are set
    int32_t CommParity = 2; // 0 Even, 1 Mark, 2 None, 3 Odd, 4 Space
    uint8_t CommParErrChar = 63; // replaces a byte received with a parity error; 0 ignores
    int32_t CommDataBits = 4; // index 0..4 for 4..8 data bits
    int32_t CommStopBits = 0; // 0 one, 1 one and a half, 2 two
    int32_t CommFlowControl = 0; // 0 off .. 6 RTS high while sending
    int32_t WendelTapSignalingLevel = 0; // 0..2
    QString ChannelAliasA;
    QString ChannelAliasB;
};
