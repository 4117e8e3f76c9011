#pragma once

#include "comm/ChannelSettingsString.h"
#include "comm/ChannelStatus.h"
#include "comm/ChannelType.h"
#include "comm/ClCommChannelCore.h"
#include "comm/ClCommChannelKind.h"
#include "comm/CommChannel.h"
#include "comm/SerialLineOperations.h"
#include "comm/SocketChannelEnvironment.h"
#include "sequence/SequenceElement.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The one object through which the program talks to a channel of any kind: COM port, FTDI
// monitoring tap (TAP), tap accessory port (WTP), named pipe, USB HID device, and the socket kinds.
// It holds the channel's settings, opens and closes it, writes data to it, tells whether it is
// ready to send, and keeps a status and a last error that the engine reports.
//
// Library workers deliver received data into the library's receive queue under the channel's queue
// number; this object starts and stops them and writes into the transmit queue. Socket channels
// (TCP client, TCP server or proxy, UDP) are served by this object itself on the GUI thread: their
// events arrive while the idle pass processes Qt events, and their received bytes are pushed into
// the same receive queue. No member lets an error escape: every failure becomes the status and the
// last error. The engine reaches it as a CommChannel. GUI thread only.
class ClCommChannel : public QObject, public CommChannel
{
    Q_OBJECT

public:
    explicit ClCommChannel(QObject *parent = nullptr);
    ~ClCommChannel() override;

    QString channelLastError() const override { return m_core.lastErrorText; }
    // -1 for the channel's own messages, a negative library code, or a run-time error number.
    int32_t channelLastErrNum() const override { return m_core.lastErrorNumber; }
    ChannelType channelType() const override { return m_type; }
    // 1 for a USB HID channel without the "P" option, else 0.
    int32_t channelDataMode() const override;
    bool IsOpen() const { return m_core.isOpen; }
    ChannelStatus channelStatus() const override { return m_core.status; }

    // Parses, normalises and stores a settings string, and reconfigures (COM port, same number) or
    // reopens an open channel. A text that does not parse leaves the status IllegalSettings with
    // the kind's message and number -1, and everything the channel holds unchanged.
    void setChannelSettings(const QString &text) override;
    QString channelSettings() const override { return m_settingsText; }
    // COM, TAP or WTP.
    bool isDevicePort() const;
    bool isNetworkSocket() const { return !isDevicePort(); }
    QString channelName() const override;
    QString channelNameShort() const;
    QString rs232_settings() const;

    bool readyForTransmission() override;
    bool transmitBufferEmpty() override;

    // The library queue of the channel; assignments while open are ignored.
    void setQueueID(int16_t queueNumber) override;
    int16_t queueID() const override { return m_core.queueNumber; }

    // Status Open or Error afterwards (IllegalSettings is set by the settings assignment). Does
    // nothing but clear the last error when the channel is open already.
    void openChannel() override;
    // Status Closed or Error afterwards; on a closed channel only the last error is cleared.
    void closeChannel() override;
    // Sends the low bytes of data[first..last]; the array's last element (its end marker) is never
    // sent. At most 4096 elements; true when they were queued.
    bool transmitData(std::span<const SequenceElement> data, int32_t first, int32_t last) override;

    void clearInputBuffer() { m_core.inputBuffer.clear(); }
    // Status Open or Closed by the open flag; last error emptied.
    void clearChannelErrors() override;
    // The received elements followed by the end marker -1; the buffer is emptied.
    std::vector<SequenceElement> readData();
    // The first received element, removed; -1 when there is none.
    SequenceElement ReadCharacter();
    // Fetches data that no library worker delivers: a socket's into the receive queue (into the
    // input buffer without a queue number), a COM port's without a queue into the input buffer.
    // Raises evNewInputData when data wait in the input buffer. A call made while one runs returns.
    // A socket's data event calls it.
    void processIncomingData();
    // The peer of a socket channel, "<address>:<port>" ("10.0.0.7:50123"): the one connected, or
    // the last one after it left; empty when there was none or the channel is closed.
    QString server_remoteHost() const override;
    // While open: the COM port whose library worker receives and transmits for the channel, -1
    // for a pipe's or HID device's worker; ChannelKind::noLibraryWorker for every other channel.
    int32_t libraryWorkerPort() const;
    // What socket channels ask of the program: its quit flag and a steady clock.
    void setSocketEnvironment(SocketChannelEnvironment environment);

    // RTS and DTR wanted: kept across closing, applied to an open COM port at once and after
    // every open.
    void rs232_setRTSDTR(bool rts, bool dtr) override;
    void rs232_getRTSDTR(bool &rts, bool &dtr) const override;
    // The input lines kept from the last poll; an open COM port is polled first.
    void rs232_readHandshakeLines(bool &cts, bool &dsr, bool &dcd, bool &ri) override;
    // Break and parity switching act on the channel's own open COM port only; nothing is reported.
    void rs232_setBreak(bool on) override;
    // Parity 0 to 4 for now; any other value puts the configured parity back.
    void rs232_switchParity(int16_t parity) override;
    static bool rs232_isPortAvailable(int16_t portNumber);
    static QString rs232_findNextPort(int16_t lowestPortNumber);
    // Assignments while open are ignored; always true for a WTP channel.
    void setRs232_watchModemSignals(bool watch) override;
    bool rs232_watchModemSignals() const;

signals:
    // Received data wait in the input buffer.
    void evNewInputData();

private:
    bool isOpenCom() const { return m_core.isOpen && m_type == ChannelType::Com; }
    // Applies a legal parse to an open channel: reconfigures the same COM port, else reopens.
    void applyToOpenChannel(const ChannelSettingsParse &parse);
    void store(const ChannelSettingsParse &parse);
    void reconfigureComPort(const ChannelSettingsParse &parse);
    void failWithRuntimeError();
    void forceClose();

    ChannelCore m_core;
    SerialLineOperations m_serialLine;
    ChannelType m_type = ChannelType::Com;
    QString m_settingsText;
    // The values read from m_settingsText; they change only together with it.
    ChannelSettingsValues m_values;
    SocketChannelEnvironment m_socketEnvironment = SocketChannelEnvironment::standalone();
    SocketChannelHost m_socketHost;
    // The part serving the kind while the channel is open.
    std::unique_ptr<ChannelKind> m_kind;
    bool m_busy = false;
};
