#pragma once

#include "comm/ClCommChannel.h"
#include "comm/CommunicationTurns.h"
#include "sequence/ClSequenceQueue.h"

#include <QString>
#include <cstdint>
#include <memory>

// The communication engine's module state: the run state, the two channel objects, the send
// queue and what the engine reports to the windows. One object lives as long as the program
// (tests make their own, so each starts fresh) and is reached through current(). The name
// tables and the channel settings texts built from the project's settings are here too.
// GUI thread only.
class MdCommunication : public CommunicationTurns
{
public:
    static constexpr int16_t sendQueueSize = 64;

    MdCommunication();
    ~MdCommunication() override;
    MdCommunication(const MdCommunication &) = delete;
    MdCommunication &operator=(const MdCommunication &) = delete;

    // The installed object, else one that lives as long as the process.
    static MdCommunication &current();
    // Non-owning; nullptr restores the default object.
    static void install(MdCommunication *communication);

    // --- Run state ------------------------------------------------------------------------

    int32_t commStopped = 1; // 1 stopped, 0 running; written only by start and stop
    int32_t userControlMode = 1;
    bool snapshotArmed = false;
    bool snapshotTriggered = false;
    bool keyboardConsoleOn = false;
    bool keyboardConsoleSaved = false; // the console at the last stop, restored at a start
    bool displayTooSlow = false;
    int32_t slowCycleCount = 0; // cycles longer than a second; negative: grace cycles
    int16_t statusWord = 0; // status word of the last receive record (modem lines from 0x200)
    bool proxyOnChannel1 = false;
    bool proxyOnChannel2 = false;
    bool externalDriverAttached = false;
    QString kestroFirmwareVersion; // as the tap accessory reported it; empty until then
    QString kestroScanResult1;
    QString kestroScanResult2;

    ClSequenceQueue sendQueue;

    // commStopped = 1; snapshot and keyboard-console flags cleared; userControlMode = 1.
    void initCommState();
    // The send queue holds sendQueueSize entries.
    void initSendQueue();
    // Appends send sequence index (its prepared sequence) or, for a negative index, the given
    // sequence. A full queue is emptied instead, the new sequence with it, and the overflow is
    // reported in the communication windows.
    void enqueueSendSequence(int16_t index, const ClSequence &sequence);

    // --- Load monitor -----------------------------------------------------------------------

    double cycleStartTime = 0; // time of day in seconds at the start of a receive or display cycle

    // slowCycleCount = 0, displayTooSlow = false; when the communication windows are set up.
    void resetLoadMonitor();
    void markCycleStart();
    // More than a second since markCycleStart(); a negative difference (midnight) is short.
    bool cycleTooLong() const;
    // Counts the cycle that markCycleStart() began: five slow cycles more than fast ones raise
    // displayTooSlow; a fast one ends the grace of a negative count.
    void updateLoadMonitor();

    // --- Channels -------------------------------------------------------------------------

    // New channel objects for channel 1 and channel 2 (settings "COM1", closed).
    void createChannelObjects();
    // Drops both objects; an open channel closes as the object ends. Releasing again does
    // nothing, so the main window's unload and the end of start-up may both call it.
    void releaseChannelObjects();
    ClCommChannel *channel1() const { return m_channel1.get(); }
    ClCommChannel *channel2() const { return m_channel2.get(); }
    // Channel 1 or 2; nullptr for any other number or a released object. Never raises.
    ClCommChannel *channelByNumber(int32_t number) const;

    // The project's settings text of channel index 0 or 1: the channel name, and for a COM,
    // TAP or WTP port ":" and serialParameterString(). Another index is internal error 1002.
    static QString channelSettingsString(int32_t channelIndex);
    // The line-parameter part of a device port's settings text, from the project's settings.
    static QString serialParameterString();
    // Hands channelSettingsString(0) and (1) to the two channel objects.
    void setupCommChannelObjects();
    // Monitoring mode with channel 1 a port of the tap accessory.
    bool isKestroTapMonitoring() const;

    // The firmware the program's update tool installs on the tap accessory.
    static constexpr int32_t currentKestroFirmware = 26;
    // True when the accessory reported a version (a text that is no number counts as 0) below
    // currentKestroFirmware; compared as numbers, so "9" is older than "26".
    static bool kestroFirmwareUpdateAvailable(const QString &reportedVersion);

    // --- Start and stop -------------------------------------------------------------------

    bool communicationStopped() const override { return commStopped != 0; }
    // When running: closes the channels, marks communication stopped, empties the library's
    // receive queue, detaches the outside driver, ends snapshot mode and keeps the keyboard
    // console for the next start; unless the program is quitting, ends periodic sending and
    // refreshes the main window. When stopped it does nothing.
    void stopCommunication();
    // Releases the outside high-priority driver; there is none on this platform to attach, so
    // only the flag is cleared.
    void detachExternalDriver();

    // The turns of a running communication. They are called only while communicationStopped() is
    // false; see CommunicationTurns.
    bool receiveLoop() override;
    void processSendQueue() override;
    void processRepeatedSends() override;
    void superviseChannels() override;

    // --- Name tables ------------------------------------------------------------------------

    // Each gives "" for an index outside its table.
    static QString baudRateName(int32_t index); // "110" .. "230400", 15 entries
    static QString dataBitsName(int32_t index); // "4" .. "8"
    static QString stopBitsName(int32_t index); // "1", "1.5", "2"
    static QString parityName(int32_t index); // "Even", "Mark", "None", "Odd", "Space"
    static QString flowControlName(int32_t mode); // "No Handshaking" .. "RTS high while sending"
    static QString signalLevelName(int32_t index); // "0-RS232/TTL", "1-RS485/422", "2-Inverted"
    // The index of the baud-rate name equal to the trimmed text; 6 ("9600") when none is.
    static int32_t baudRateIndex(const QString &text);
    // The decimal text, "-" before a negative value.
    static QString longToText(int32_t value);

private:
    std::unique_ptr<ClCommChannel> m_channel1;
    std::unique_ptr<ClCommChannel> m_channel2;
};
