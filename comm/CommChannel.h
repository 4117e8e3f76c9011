#pragma once

#include "comm/ChannelStatus.h"
#include "comm/ChannelType.h"
#include "sequence/SequenceElement.h"

#include <QString>
#include <cstdint>
#include <span>

// What the communication engine asks of a channel, whoever carries it: the program's own channel
// object (ClCommChannel) or a channel of the outside high-priority driver. The members keep the
// channel object's names and argument orders, so the engine reads the same either way. No member
// lets an error escape; failures become the status and the last error. GUI thread only.
class CommChannel
{
public:
    virtual ~CommChannel() = default;

    // Parses and stores a settings string; a text that does not parse leaves the status
    // IllegalSettings and everything else as it was.
    virtual void setChannelSettings(const QString &text) = 0;
    virtual QString channelSettings() const = 0;
    virtual ChannelType channelType() const = 0;
    // For device ports the port name ("COM3"), for every other kind the whole settings text.
    virtual QString channelName() const = 0;
    // 1 when every received record is one packet (a USB HID channel without the "P" option).
    virtual int32_t channelDataMode() const = 0;

    // The receive and transmit queue of the library; assignments while open are ignored.
    virtual void setQueueID(int16_t queueNumber) = 0;
    virtual int16_t queueID() const = 0;
    // Assignments while open are ignored.
    virtual void setRs232_watchModemSignals(bool watch) = 0;

    // Status Open or Error afterwards.
    virtual void openChannel() = 0;
    // Status Closed or Error afterwards.
    virtual void closeChannel() = 0;
    virtual ChannelStatus channelStatus() const = 0;
    virtual QString channelLastError() const = 0;
    virtual int32_t channelLastErrNum() const = 0;
    // Status Open or Closed by the open flag; last error emptied.
    virtual void clearChannelErrors() = 0;

    virtual bool readyForTransmission() = 0;
    virtual bool transmitBufferEmpty() = 0;
    // Sends the low bytes of data[first..last]; the array's last element (its end marker) is
    // never sent. True when they were accepted.
    virtual bool transmitData(std::span<const SequenceElement> data, int32_t first, int32_t last) = 0;

    // RTS and DTR wanted: kept across closing, applied to an open COM port.
    virtual void rs232_setRTSDTR(bool rts, bool dtr) = 0;
    virtual void rs232_getRTSDTR(bool &rts, bool &dtr) const = 0;
    virtual void rs232_readHandshakeLines(bool &cts, bool &dsr, bool &dcd, bool &ri) = 0;
    virtual void rs232_setBreak(bool on) = 0;
    // Any parity outside the table puts the configured parity back.
    virtual void rs232_switchParity(int16_t parity) = 0;

    // The peer of a socket channel ("10.0.0.7:50123"); empty when there is none.
    virtual QString server_remoteHost() const = 0;
};
