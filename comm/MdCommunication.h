#pragma once

#include "comm/ClCommChannel.h"
#include "comm/CommunicationTurns.h"
#include "comm/ExternalCommDriver.h"
#include "comm/ReceiveMatchIndex.h"
#include "corvalib/corvalib.h"
#include "sequence/ClSequenceQueue.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The communication engine's module state: the run state, the two channel objects, the send
// queue and what the engine reports to the windows. One object lives as long as the program
// (tests make their own, so each starts fresh) and is reached through current(). The name
// tables and the channel settings texts built from the project's settings are here too.
//
// The engine reaches the channels, the receive queue and the clock only through the access
// layer below, which routes to the program's own channel objects and the core library, or, while
// the outside high-priority driver is attached, to that driver and its channels. GUI thread only.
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
    bool proxyOnChannel1 = false; // Monitoring with a PROXY on channel 1 paired with channel 2
    bool proxyOnChannel2 = false;
    bool proxyPairConnected = false; // the PROXY has a peer and the other channel is connected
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

    // New channel objects for channel 1 and channel 2 (settings "COM1", closed), whose socket
    // kinds ask the program around them through environment.
    void createChannelObjects(
        const SocketChannelEnvironment &environment = SocketChannelEnvironment::standalone());
    // Drops both objects; an open channel closes as the object ends. Releasing again does
    // nothing, so the main window's unload and the end of start-up may both call it.
    void releaseChannelObjects();
    ClCommChannel *channel1() const { return m_channel1.get(); }
    ClCommChannel *channel2() const { return m_channel2.get(); }
    // Channel 1 or 2 (the outside driver's while it is attached); nullptr for any other number
    // or a released object. Never raises.
    CommChannel *channelByNumber(int32_t number) const;

    // The project's settings text of channel index 0 or 1: the channel name, and for a COM,
    // TAP or WTP port ":" and serialParameterString(); of a channel text longer than any legal
    // one only the beginning that ChannelSettingsString::keptText keeps. Another index is
    // internal error 1002.
    static QString channelSettingsString(int32_t channelIndex);
    // The name of the channel that channelSettingsString asks for ("COM3", "COM1.5"), also
    // when the channel object refused that text and kept its previous one.
    static QString configuredChannelName(int32_t channelIndex);
    // The line-parameter part of a device port's settings text, from the project's settings.
    static QString serialParameterString();
    // Hands channelSettingsString(0) and (1) to the two channel objects.
    void setupCommChannelObjects();
    // The project's communication mode is Monitoring (else Send/Receive).
    static bool monitoringMode();
    // Monitoring mode with channel 1 a port of the tap accessory.
    bool isKestroTapMonitoring() const;

    // The firmware the program's update tool installs on the tap accessory.
    static constexpr int32_t currentKestroFirmware = 26;
    // True when the accessory reported a version (a text that is no number counts as 0) below
    // currentKestroFirmware; compared as numbers, so "9" is older than "26".
    static bool kestroFirmwareUpdateAvailable(const QString &reportedVersion);

    // Opens channel index 0 or 1 for a start: queue number, modem watching, the project's
    // settings text, then (unless it waits for its PROXY) the open and the initial RTS and DTR of
    // a COM port. False after the error box when the settings are illegal or the open failed.
    // Another index is internal error 1002.
    bool CommunicationPortInit(int32_t channelIndex, bool waitForProxy);
    // Closes channel index 0 or 1; nothing is reported. Another index is internal error 1002.
    void CommunicationPortClose(int32_t channelIndex);

    // --- Access layer -----------------------------------------------------------------------

    // A receive record: queue number, year, month, day, hour, minute, second, millisecond,
    // status, the data words and -1.
    static constexpr int32_t rxRecordHeaderWords = 9;
    static constexpr int32_t maxRecordDataWords = 8192;
    static constexpr std::size_t rxRecordBufferSize = 8288;
    using RxRecordBuffer = std::array<int16_t, rxRecordBufferSize>;
    // The receive loop's record buffer.
    RxRecordBuffer rxRecordBuffer {};

    // Sends data[first..last] on channel index 0 or 1; false for any other index and when the
    // channel refuses. Through the outside driver the block goes as a copy ended by -1.
    bool transmitData(
        int32_t channelIndex, std::span<const SequenceElement> data, int32_t first, int32_t last);
    // Channel 1's transmitter, line and modem controls.
    bool transmitBufferEmpty();
    bool readyForTransmission();
    void switchParity(int16_t parity); // -1: the configured parity
    void setBreak(bool on);
    void setRtsDtr(bool rts, bool dtr);
    QString channel1Name() const;
    QString channel2Name() const;
    ChannelType channel1Type() const;
    ChannelType channel2Type() const;
    void clearChannel1Errors();
    void clearChannel2Errors();
    // 0 empty, 1 not empty, 2 full (an input overflow).
    int32_t rxQueueStatus();
    void rxQueueErase();
    // The data words the receive queue dropped (refused while full, or erased) since the last
    // call; 0 while the outside driver is attached.
    int32_t rxQueueDropped();
    // Has the library's workers forward what arrives on the queue `channel` into the transmit
    // queue txChannel (-1: no longer), waking the worker of COM port `port`; true when taken.
    bool rxQueueForward(int32_t channel, int32_t txChannel, int32_t port);
    // Copies the oldest receive record into buffer and returns its number of data words; -1
    // when the queue is empty. A record longer than the buffer holds counts as none.
    int32_t rxQueueRead(RxRecordBuffer &buffer);

    // --- Time base --------------------------------------------------------------------------

    // Filled by the outside driver's clock and copied into the library's time stamp.
    CorvalibSystemTime externalDriverTime {};
    // The last reading: its date and whole seconds, its milliseconds, and the milliseconds since
    // midnight.
    QDateTime currentDateTime;
    int32_t currentMilliseconds = 0;
    int32_t msOfDay = 0;

    // Reads the clock (the outside driver's while attached) unless keepCached, and derives the
    // values above from the reading; an invalid date keeps the previous currentDateTime. The
    // clock state; -1 when the cached reading was used, 0 when the clock could not be read.
    int32_t updateTimeBase(bool keepCached);
    // msOfDay after a fresh reading.
    int32_t nowMsOfDay();
    // Milliseconds from start (of the day) to now, or to the last reading with noRefresh; one
    // day is added when the difference is below -1000 (midnight passed).
    int32_t elapsedMs(int32_t start, bool noRefresh);

    // --- Start and stop -------------------------------------------------------------------

    // Set by every start.
    int64_t bitTime = 0; // one bit of channel 1 in 1/10000 ms; 0 without a baud rate
    QString channelDisplayName1; // the alias, else the channel name or "TX"/"RX"
    QString channelDisplayName2;
    QString channelHeader1; // "[name] - ", both padded on the left to one length
    QString channelHeader2;
    bool packetModeChannel1 = false; // each record of the channel is one packet
    bool packetModeChannel2 = false;
    QString startErrorText; // the last failed outside-driver start or channel open

    // The bit time of a COM port's settings text in 1/10000 ms; 0 for another kind of channel and
    // unless the baud rate (the first line parameter) is a positive number ("NONE" is none).
    static int64_t bitTimeOf(const QString &settingsText);

    bool communicationStopped() const override { return commStopped != 0; }
    // Prepares the sequences and the per-run state, chooses the driver, opens the configured
    // channels and marks communication running; a channel or driver that fails leaves it
    // stopped after its box, with every channel of the attempt closed again. Refreshes the main
    // window in any case. Shows message boxes; GUI thread only.
    void startCommunication();
    // When running: outputs the display's pending line, closes the channels (in Send/Receive
    // mode after the transmitter drained for at most 0.1 s, unless the program is quitting),
    // marks communication stopped, empties the receive queue, detaches the outside driver, ends
    // snapshot mode and keeps the keyboard console for the next start; unless the program is
    // quitting, ends periodic sending and refreshes the main window. When stopped it does
    // nothing. Shows no box.
    void stopCommunication();
    // A triggered snapshot ends with the receive loop or send turn in which one of its windows
    // passed its limit: communication stops, which leaves the snapshot complete.
    void stopWhenSnapshotFull();

    // Prepares every send sequence for sending: normalised checksum line, prepared sequence
    // with its checksum, wildcard and function-character flags.
    void prepareSendSequences();

    // Some receive sequence holds "!" (line control) or "%" (break); set by every start.
    bool receiveSeqsUseLineControl = false;
    bool receiveSeqsUseBreak = false;
    // Prepares every receive sequence for matching: normalised checksum line, the match
    // pattern with the checksum bytes as wildcards and one cursor per direction, no character
    // seen yet, the function-character and placeholder flags; then resets all of them with their
    // counters.
    void prepareReceiveSequences();
    // Receive sequence index, or all of them for a negative index or one beyond the list:
    // cursors and captured data, and the match counters.
    void resetReceiveSequences(int16_t index, bool resetCursors, bool resetCounters);
    // Cursors and captured data of every receive sequence; the counters stay.
    void resetReceiveCursors();

    // --- Outside high-priority driver -----------------------------------------------------

    bool externalDriverAttached = false; // selects the access layer's route
    std::unique_ptr<ExternalCommDriver> externalDriver;
    std::unique_ptr<ExternalCommChannel> externalChannel1;
    std::unique_ptr<ExternalCommChannel> externalChannel2;

    // Starts the driver and authorises it and both its channels; false (nothing kept) when it
    // cannot be started, refuses the code or lacks a channel.
    bool attachExternalDriver();
    // Releases the driver and its channels; externalDriverAttached becomes false.
    void detachExternalDriver();

    // --- Receive loop -----------------------------------------------------------------------

    // Date and whole seconds, and the milliseconds, of the receive record in hand.
    QDateTime recordDate;
    int32_t recordMs = 0;
    bool forceHeader = false; // the next data output starts with a header
    // By direction, something went out (0) or came in (1); the status bar's animation reads and
    // clears it.
    std::array<bool, 2> channelActivity {};

    // The status word of the last receive record, with the handshake lines that opening a
    // channel with manual flow control added; the modem-line lamps read it.
    int16_t lineStatusWord() const { return statusWord; }

    // Channel 1 or 2 reported the loss of its device and has not come back since.
    bool channelLost(int32_t number) const;

    // --- Receive matching -------------------------------------------------------------------

    bool stopRequested = false; // a receive sequence asked to stop the communication
    bool snapshotPending = false; // a receive sequence triggered the snapshot
    bool headerAfterComment = false; // the data after the current element start with a header
    QString pendingCommentText; // comments and stop notes waiting to be printed
    int32_t lastMatchDirection = -1; // direction of the last data element offered; -1 at a start
    // Offers one element of a receive record to every active receive sequence: a data byte, the
    // break (-37) or line-control (-33) element with its state, or the pause tick (-38, previous
    // -1, time -1 for now) that lets a trailing gap complete while no data arrive. The time is
    // in 10 ms units of the day. True when a receive sequence matched at this element; its
    // actions are left in the state above for the receive loop. Virtual so that tests of the
    // receive loop can script the matches.
    virtual bool matchReceivedCharacter(
        SequenceElement element, SequenceElement previous, int16_t direction, int32_t time10ms);
    // Which sequences an element must see; enabled by the receive loop while it runs, when the
    // sequences cannot change. Without it every element goes to every sequence.
    ReceiveMatchIndex matchIndex;
    // The matching's working memory for the elements still to offer, kept between elements.
    std::vector<SequenceElement> matchPending;
    // The comment of receive sequence index with its placeholders filled in from the match in
    // direction; never fails.
    QString expandComment(int16_t index, int16_t direction);

    // --- Send engine ------------------------------------------------------------------------
    // Sends go out on channel 1 in Send/Receive mode only, from the send queue whenever channel
    // 1's transmitter is empty. Entries with function characters are carried out element by
    // element and may take several idle passes: a delay over 20 ms, a transmitter still busy
    // before a function character and a refused block all leave the entry at the head for a later
    // pass, so that no wait blocks the GUI thread longer than 20 ms plus the transmitter's drain
    // time and a break. GUI thread only.

    static constexpr int32_t noPendingDelay = 100000000;
    // The non-blocking delay of the head entry: its start in milliseconds of the day, its length.
    int32_t pendingDelayStart = noPendingDelay;
    int32_t pendingDelayMs = 0;
    // A "!" switched channel 1's parity; it is restored before the next entry starts.
    bool parityRestorePending = false;

    // Communication runs in Send/Receive mode.
    bool sendEngineRuns() const;
    // Sent data are displayed and logged (content filter all data or channel 1 only).
    static bool sentDataDisplayed();
    // A request of the send list for send sequence index (SendMode). Sending once or starting
    // periodic sending starts communication when it is stopped and asks for the wildcards of a
    // sequence that has them (unless its periodic sending runs and keeps its filled-in
    // sequence); starting periodic sending also sends at once. Stopping periodic sending only
    // ends it. Whatever prevents the send (Monitoring mode, a failed start, a cancelled dialog)
    // ends the periodic sending of the sequence. An index outside the list is internal error
    // 1003. May show message boxes and the modal wildcard dialog.
    void sendSequenceByIndex(int16_t index, int16_t mode);
    // Writes the head entry if channel 1's transmitter is empty; true when the entry was sent
    // completely and removed.
    bool processQueueHead();
    // Transmits the whole sequence as one block and displays it; false when the channel refused,
    // and the entry then stays queued.
    bool sendPlainSequence(const ClSequence &sequence);
    // Carries the sequence out from its cursor 0 on; true when it is done completely, its last
    // delay included. Otherwise the cursor marks where the next pass goes on.
    bool sendFunctionSequence(ClSequence &sequence);
    // Blocks for the transmitter's drain time at channel 1's bit time; nothing without one.
    void waitTransmitTime();
    // Sends the sequence at once, bypassing the queue (keyboard console keys); data the channel
    // refuses are lost. Only while sendEngineRuns().
    void sendSequenceDirect(const ClSequence &sequence);
    // RTS and DTR of channel 1 set by hand; only with manual RTS/DTR flow control in
    // Send/Receive mode.
    void setRtsDtrManual(bool rts, bool dtr);
    // After a transmit of data[first..last]: the time base as the channel stamped it, and when
    // sent data are displayed a header (forced or as the header rules decide), the data and, with
    // frame-based matching, fresh receive cursors.
    void printSentData(std::span<const SequenceElement> data, int32_t first, int32_t last, bool forceHeader);

    // The turns of a running communication. They are called only while communicationStopped() is
    // false; see CommunicationTurns.
    // Drains the receive queue for at most about a second: overflows and line errors reported,
    // Monitoring data forwarded to the other channel, every element matched, data, headers and
    // comments handed to the display; a pause tick per direction when the queue is empty. A
    // receive sequence's stop is carried out before it returns.
    bool receiveLoop() override;
    void processSendQueue() override;
    void processRepeatedSends() override;
    // Reports a channel in error (the outside driver's while it is attached) into the
    // communication windows and clears the error, so each is printed once; then pairs a PROXY.
    void superviseChannels() override;
    // One turn of PROXY pairing: a peer of the PROXY opens the client side, a peer that leaves
    // closes it, a client side that is lost restarts both; each step is reported.
    void superviseProxy();
    // Prints an event of the engine into the communication windows and logs: two line breaks,
    // the time stamp of now, "TESSALINE reports: " and the text. The data after it start with a
    // header again, so that every line of data names its channel and time.
    void printReport(const QString &text);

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
    // The receive record in hand: where its elements start and end in rxRecordBuffer (the data
    // from word 9; inserted break and line-control elements before them), and its time.
    struct RxRecordRange
    {
        int16_t queueNumber = 0;
        int16_t direction = 1;
        int32_t first = rxRecordHeaderWords;
        int32_t last = rxRecordHeaderWords - 1;
        int32_t time10ms = 0;
    };

    // A receive-queue overflow lasts from the first drop until a pass has read the queue empty
    // without a new one, or communication stops; it is reported once, when it ends, with what it
    // dropped.
    struct RxOverflow
    {
        bool active = false;
        int64_t droppedWords = 0;
    };
    RxOverflow rxOverflow;
    void eraseFullRxQueue();
    void followRxOverflow(bool caughtUp);
    void endRxOverflow();

    void giveRxPauseTicks();
    void handleRxRecord(int32_t dataWords);
    // Monitoring: by the direction of the data, whether the library's workers forward them, so
    // that the line stays whole however late the receive loop reads them.
    std::array<bool, 2> forwardedByLibrary {};
    void startLibraryForwarding();
    void endLibraryForwarding();
    bool forwardsInto(int32_t channelIndex) const;
    void forwardRxData(const RxRecordRange &record);
    bool forwardRxDataTo(int32_t channelIndex, const RxRecordRange &record);
    void keepRefusedForward(int32_t channelIndex);
    // Reports the record's line errors; true when its data are lost.
    bool reportRxStatusErrors(const RxRecordRange &record);
    // Reports a channel's loss and its return, each once.
    void followChannelLoss(const RxRecordRange &record);
    void insertRxEventElements(RxRecordRange &record);
    void takeRxTextNote(RxRecordRange &record);
    void matchRxElements(RxRecordRange &record);
    void outputRxData(RxRecordRange &record, int32_t upTo);
    void outputRxComments(bool pauseTick);
    QString rxChannelName(int16_t direction) const;
    void followSystemClock();

    // The program's own channel object, or the outside driver's while it is attached.
    CommChannel *routedChannel(int32_t channelIndex) const;
    void resetRunState();

    // By channel index, the error of the first forward the channel refused since the last
    // supervision turn. A later transmit that succeeds clears the channel's own error state, so
    // the loss is kept here until the supervision has reported it.
    std::array<QString, 2> refusedForwardError;
    // By direction, the channel's device is gone: its worker goes on reporting that while it
    // reopens the device, and tells when it is back.
    std::array<bool, 2> lostByDirection {};
    void computeDisplayNames();
    void chooseProxyRoles();
    bool chooseDriver();
    bool openConfiguredChannels();
    void settleChannels();
    void waitForTransmitter();

    std::unique_ptr<ClCommChannel> m_channel1;
    std::unique_ptr<ClCommChannel> m_channel2;
};
