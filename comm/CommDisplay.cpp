/*
 * Keeps one file-wide pointer to the display in use and hands out a reference through it. Callers
 * of current() need no null check, because a display whose members do nothing answers while the
 * pointer is null.
 */
#include "comm/CommDisplay.h"

#include "sequence/ClLineBreakDetector.h"

namespace {

// Stands in before the display is installed (and for tests that do not look at output).
class SilentDisplay final : public CommDisplay
{
public:
    void printAndLogIntCommData(int16_t, bool, std::span<const SequenceElement>, int32_t, int32_t) override {
    }
    void printHeader(int16_t, bool, const QDateTime &, int16_t) override { }
    QString formatTimeStamp(const QDateTime &, int16_t) override { return QString(); }
    void printMessage(const QString &, bool) override { }
    void requireHeader() override { }
    void flushLineBuffers(bool) override { }
    void appendLineBreak() override { }
    void resetLineBuffers() override { }
    void triggerSnapshot() override { }
    void updateActiveRepresentations() override { }
    bool commWindowsDisabledByLogging() const override { return false; }
    void startHeaders(const QString &, const QString &) override { }
    ClLineBreakDetector &lineBreakDetector() override { return m_lineBreakDetector; }
    bool snapshotFull() const override { return false; }

private:
    // lineBreakDetector() has to return a reference, so even the silent display needs a real
    // detector behind it.
    ClLineBreakDetector m_lineBreakDetector;
};

CommDisplay *installedDisplay = nullptr;

} // namespace

CommDisplay &CommDisplay::current()
{
    static SilentDisplay silentDisplay;
    return installedDisplay ? *installedDisplay : silentDisplay;
}

// Only the pointer is kept: a display must be replaced or uninstalled with nullptr before it is
// destroyed, or current() would return a dangling reference.
void CommDisplay::install(CommDisplay *display)
{
    installedDisplay = display;
}
