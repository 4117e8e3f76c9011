#pragma once

#include "sequence/SequenceElement.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <span>

class ClLineBreakDetector;

// What the communication engine hands to the display: sent and received bytes, time-stamp and
// channel headers, comments and event messages, and the snapshot trigger. The display renders
// them into the ASCII, HEX, Decimal and Binary buffers and the log files; the windows show them
// in the next idle pass. The engine knows only this interface; the display implements it and
// tests use a recording fake. GUI thread only.
class CommDisplay
{
public:
    virtual ~CommDisplay() = default;

    // Renders data[first..last] (direction 0: channel 1 or sent, 1: channel 2 or received) into
    // the active representations; elements outside 0..255 are skipped, the array's last element
    // (its end marker) is never rendered, and first and last are held inside the array.
    virtual void printAndLogIntCommData(int16_t direction, bool markSelection,
        std::span<const SequenceElement> data, int32_t first, int32_t last)
        = 0;
    // Outputs a time-stamp and channel header when one is due (always with force);
    // milliseconds -1 for none.
    virtual void printHeader(int16_t direction, bool force, const QDateTime &timestamp, int16_t milliseconds)
        = 0;
    // The stamp text; an invalid timestamp means now, milliseconds -1 takes them from the clock.
    virtual QString formatTimeStamp(const QDateTime &timestamp, int16_t milliseconds) = 0;
    // A comment or message line in all four representations.
    virtual void printMessage(const QString &text, bool pad) = 0;
    // The next data get a header whatever their direction: a report line has broken their run.
    virtual void requireHeader() = 0;
    // Outputs and empties the line buffers.
    virtual void flushLineBuffers(bool completeLineBreak) = 0;
    // CR LF into the ASCII line buffer.
    virtual void appendLineBreak() = 0;
    // Empties the line buffers; called when communication starts.
    virtual void resetLineBuffers() = 0;
    // Starts the snapshot, once per snapshot.
    virtual void triggerSnapshot() = 0;
    // Recomputes which representations are rendered.
    virtual void updateActiveRepresentations() = 0;
    // True while logging runs with the communication windows disabled: the idle pass then
    // copies nothing into the windows.
    virtual bool commWindowsDisabledByLogging() const = 0;

    // Communication start: the header prefixes of both channels ("[name] - ", padded to one
    // length) and a run without headers yet, so that the first data always get one.
    virtual void startHeaders(const QString &channelHeader1, const QString &channelHeader2) = 0;
    // The one line-break detector of the ASCII output; the send engine asks it whether a line
    // break is still pending after a sent sequence, and communication start resets it.
    virtual ClLineBreakDetector &lineBreakDetector() = 0;

    // A triggered snapshot has filled a window: the engine stops communication at the end of
    // its current call, which clears the armed flag and with it this request.
    virtual bool snapshotFull() const = 0;

    // The installed display, else one that renders nothing.
    static CommDisplay &current();
    // Non-owning; nullptr restores the one that renders nothing.
    static void install(CommDisplay *display);
};
