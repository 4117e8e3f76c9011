#pragma once

#include "comm/ClCommChannelCore.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The line parameters applied to a COM port, as the serial layer takes them.
struct SerialLineSettings
{
    int32_t baudRate = 0;
    int32_t parity = 0; // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int32_t dataBits = 8;
    int32_t stopBits = 0; // 0 one, 1 one and a half, 2 two
    int32_t flowControl = 0; // 0 none, 1 RTS/CTS, 2 XON/XOFF, 3 RTS toggle
    uint8_t replacementCharacter = 63;

    bool sameFraming(const SerialLineSettings &other) const;
};

// The COM-port side of a channel object: opening a local serial port through the core library's
// serial layer and starting its worker, reconfiguring and closing it, reading it directly when no
// worker runs, the modem lines, break and parity switching. The wanted RTS and DTR states and the
// modem-watching flag belong to the channel whatever its kind, so this object lives as long as
// the channel does. GUI thread; library errors (a missing library) escape to the caller.
//
// A port is worked on only while this object holds it: opening claims the port for this object,
// and a port that another channel object of the program holds is refused ("COM port already
// open") without touching it, so that a failed open can never close a port in use elsewhere.
class SerialLineOperations
{
public:
    enum class DirectRead { read = 0, driverBufferFull = 1, error = 2 };
    enum class Reconfiguration { applied, refused, portClosed };

    // The serial layer's buffer sizes asked for at open; also the most the direct read takes.
    static constexpr int32_t driverBufferSize = 4096;

    SerialLineOperations() = default;
    SerialLineOperations(const SerialLineOperations &) = delete;
    SerialLineOperations &operator=(const SerialLineOperations &) = delete;
    ~SerialLineOperations();

    // Opens COM portNumber with the line parameters text, applies RTS and DTR, polls the modem
    // lines when watching, and starts the port's worker on the core's queue number unless it is 0.
    // A failure leaves the serial layer's text (or a formatted run-time error) in the core's last
    // error and the port closed.
    bool open(ChannelCore &core, int16_t portNumber, const QString &params);
    // Changes the line parameters of the open port; only what differs is applied. A refusal of the
    // serial layer leaves its text in the core; a parameter out of range closes the port.
    Reconfiguration reconfigure(ChannelCore &core, const QString &params);
    // Stops the worker and closes the port when this object holds it; the kept input lines are
    // cleared. True unless the serial layer reports a failure.
    bool close();

    // Reads what waits in the driver (at most driverBufferSize bytes) into the core's input buffer.
    DirectRead readInput(ChannelCore &core);
    bool clearToSend() const;
    bool transmitBufferEmpty(int16_t queueNumber) const;

    void setWantedLines(bool rts, bool dtr);
    bool rtsWanted() const { return m_rtsWanted; }
    bool dtrWanted() const { return m_dtrWanted; }
    // Sets RTS (unless the flow control drives it) and DTR as wanted; true when both took.
    bool applyRTSDTR();
    // Reads CTS, DCD, DSR and RI into the kept states; false when a read failed.
    bool pollModemLines(bool &changed);
    bool cts() const { return m_cts; }
    bool dsr() const { return m_dsr; }
    bool dcd() const { return m_dcd; }
    bool ri() const { return m_ri; }

    bool applyBreak(bool on);
    // Applies parity (outside 0 to 4: the configured one) with the other configured parameters;
    // the configured parity stays.
    bool applyParity(int16_t parity);

    bool watchModemSignals = false;

    // COM port number minus 1.
    int32_t portIndex() const { return m_portIndex; }
    bool holdsPort() const { return m_holdsPort; }
    const SerialLineSettings &settings() const { return m_settings; }

    // Whether the port map leads COM portNumber to a present serial device.
    static bool isPortAvailable(int16_t portNumber);
    // "COMn" for the first available n from lowestPortNumber up to 256; empty when there is none
    // or lowestPortNumber is 0 or less.
    static QString findNextPort(int16_t lowestPortNumber);

private:
    // The parameters of a line parameters text, the previous framing kept where the text names
    // none; nothing when the replacement character does not fit a byte.
    std::optional<SerialLineSettings> readSettings(const QString &params) const;
    bool claimPort();
    void releasePort();
    // Reports a run-time error and closes the port, ignoring what closing raises.
    void failAndClose(ChannelCore &core);

    int32_t m_portIndex = 0;
    bool m_holdsPort = false;
    SerialLineSettings m_settings;
    // False after a refused reconfiguration: the port may hold part of the new parameters, so the
    // next one applies everything.
    bool m_settingsApplied = false;
    bool m_rtsWanted = false;
    bool m_dtrWanted = false;
    bool m_cts = false;
    bool m_dsr = false;
    bool m_dcd = false;
    bool m_ri = false;
    std::array<uint8_t, driverBufferSize> m_directReadBuffer {};
};
