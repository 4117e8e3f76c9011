#pragma once

#include "comm/CommDisplay.h"
#include "display/CommLineBuffers.h"
#include "display/CommStampFormat.h"
#include "display/CommWindowBuffer.h"
#include "display/DisplaySettings.h"
#include "sequence/ClLineBreakDetector.h"

#include <QByteArray>
#include <array>
#include <string>
#include <string_view>

class CommLogSink;
class DisplayClock;

// The window controls as the renderer sees them: a snapshot trigger empties them at once.
class CommWindowControls
{
public:
    virtual ~CommWindowControls() = default;
    virtual void emptyWindowControls() = 0;
};

// Renders what the engine hands over into the ASCII, HEX, Decimal and Binary representations:
// bytes through fixed line buffers, time-stamp and channel headers, comments and messages. Every
// piece of output text goes, with its colour index, to the pending buffer of its window (which
// the windows copy in the next idle pass) and to the log sink. Needs no widget. Text stays in the
// ANSI code page, line ends CR LF, until a widget or the clipboard takes it. GUI thread only.
class CommDataRenderer final : public CommDisplay
{
public:
    // Neither is owned; both must outlive the renderer.
    CommDataRenderer(CommLogSink &log, DisplayClock &clock);

    // New user settings: pending line text is output first under the settings it was
    // rendered with.
    void setSettings(const DisplaySettings &settings);
    const DisplaySettings &settings() const { return m_settings; }
    // Not owned; nullptr for none.
    void setWindowControls(CommWindowControls *controls) { m_controls = controls; }

    CommWindowBuffer &windowBuffer(int representation) { return m_windows[representation]; }
    bool representationActive(int representation) const { return m_active[representation]; }
    // Characters a window buffer keeps: half while a snapshot waits for its trigger.
    int32_t windowCapacity() const;
    // The windows are filled at all (not while logging with the windows disabled).
    bool windowsFilled() const;
    // Snapshot mode as the engine keeps it.
    bool snapshotArmed() const;
    // Window texts are held back: a snapshot is armed and waits for its trigger.
    bool snapshotWaiting() const;
    // Forgets the selection marks and character counts of the four windows (arming).
    void resetSnapshotWindows();

    // One piece of output: to the window buffer of an enabled window (counted after a snapshot
    // trigger) and to the log, whether the window is enabled or not. Empty texts are skipped.
    void outputText(int representation, bool markSelection, int colourIndex, std::string_view text);

    // CommDisplay
    void printAndLogIntCommData(int16_t direction, bool markSelection, std::span<const SequenceElement> data,
        int32_t first, int32_t last) override;
    void printHeader(
        int16_t direction, bool force, const QDateTime &timestamp, int16_t milliseconds) override;
    QString formatTimeStamp(const QDateTime &timestamp, int16_t milliseconds) override;
    void printMessage(const QString &text, bool pad) override;
    void requireHeader() override;
    void flushLineBuffers(bool completeLineBreak) override;
    void appendLineBreak() override;
    void resetLineBuffers() override;
    void triggerSnapshot() override;
    void updateActiveRepresentations() override;
    void startHeaders(const QString &channelHeader1, const QString &channelHeader2) override;
    ClLineBreakDetector &lineBreakDetector() override { return m_lineBreakDetector; }
    bool commWindowsDisabledByLogging() const override { return !windowsFilled(); }
    bool snapshotFull() const override;

private:
    static constexpr int32_t pendingByteLimit = 8202;
    static constexpr int32_t snapshotCharLimit = 64000;
    static constexpr int32_t noTime = -86400000;

    static void countSinceTrigger(SnapshotWindowState &window, size_t characters);
    void renderBytes(int16_t direction, bool markSelection, std::span<const SequenceElement> data,
        int32_t first, int32_t last);
    void renderAscii(uint8_t byte, int colourIndex, bool markSelection);
    void ensureAsciiRoom(int32_t n);
    void outputPendingAscii(bool markSelection, int colourIndex);
    // A stamp with its own milliseconds takes its time from the timestamp; any other reads the
    // clock (now) for what it lacks.
    static bool stampHasOwnTime(const QDateTime &timestamp, int16_t milliseconds);
    static StampTime resolveStamp(const QDateTime &timestamp, int16_t milliseconds, const QDateTime &now);
    std::array<bool, 4> computeActive() const;

    CommLogSink &m_log;
    DisplayClock &m_clock;
    CommWindowControls *m_controls = nullptr;
    DisplaySettings m_settings;
    std::array<bool, 4> m_active = {};
    std::array<std::string, 32> m_controlNames;

    CommLineBuffers m_line;
    int16_t m_lineDirection = 0;
    bool m_lineSelectionMark = false;
    ClLineBreakDetector m_lineBreakDetector;

    CommStampFormat m_stampFormat;
    QByteArray m_channelHeader[2];
    int32_t m_lastHeaderDirection = -1;
    int32_t m_lastHeaderTime = noTime;
    int32_t m_lastDataTime = noTime;

    std::array<CommWindowBuffer, 4> m_windows;
};
