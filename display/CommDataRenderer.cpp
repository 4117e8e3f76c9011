/*
 * Turns received and sent bytes, headers and messages into text for up to four parallel
 * representations. Bytes collect in one set of line buffers until the direction changes, a limit
 * is reached, a mark is set or other text must follow; flushLineBuffers then passes them to
 * outputText, which feeds the window buffer and the log. Headers and messages flush first, so the
 * output keeps the order of the calls. The cached set of active representations decides what is
 * rendered, so a change of logging state takes effect only through updateActiveRepresentations or
 * setSettings. Snapshot state lives in the engine and is read afresh at each use.
 */
#include "display/CommDataRenderer.h"

#include "comm/MdCommunication.h"
#include "display/CommLogSink.h"
#include "display/DisplayClock.h"
#include "platform/AnsiCodePage.h"
#include "sequence/InternalError.h"
#include "sequence/MainWindowServices.h"
#include "sequence/SequenceCodec.h"

#include <algorithm>
#include <new>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr std::string_view lineBreak = "\r\n";
constexpr int32_t msPerDay = 86400000;

std::string_view view(const QByteArray &bytes)
{
    return { bytes.constData(), static_cast<size_t>(bytes.size()) };
}

// t - since, across midnight when the difference is clearly negative.
int32_t msSince(int32_t t, int32_t since)
{
    // Just after midnight, t = 200 and since = 86399900 give -86399700, which becomes 300. A
    // difference from -1000 to -1 stays negative, so a small step back of the clock does not count
    // as almost a whole day.
    const int32_t d = t - since;
    return d < -1000 ? d + msPerDay : d;
}

} // namespace

CommDataRenderer::CommDataRenderer(CommLogSink &log, DisplayClock &clock)
    : m_log(log)
    , m_clock(clock)
{
    for (int code = 0; code < 32; ++code)
        m_controlNames[code] = Common_Function::controlCharName(int16_t(code), true).toStdString();
    m_active = computeActive();
}

void CommDataRenderer::setSettings(const DisplaySettings &settings)
{
    flushLineBuffers(false);
    m_settings = settings;
    // Must follow the assignment, because computeActive reads m_settings.
    m_active = computeActive();
}

int32_t CommDataRenderer::windowCapacity() const
{
    return snapshotWaiting() ? CommWindowBuffer::size / 2 : CommWindowBuffer::size;
}

bool CommDataRenderer::windowsFilled() const
{
    return !(m_log.loggingActive() && m_log.commWindowDisabled());
}

void CommDataRenderer::outputText(
    int representation, bool markSelection, int colourIndex, std::string_view text)
{
    if (text.empty())
        return;
    if (m_settings.commWindowModeEnabled[representation]) {
        if (windowsFilled())
            m_windows[representation].append(
                markSelection, colourIndex, text, !m_settings.plainText, windowCapacity());
        // Counted even when logging keeps the windows from being filled, so snapshotFull can still
        // become true then.
        const MdCommunication &engine = MdCommunication::current();
        if (engine.snapshotArmed && engine.snapshotTriggered)
            countSinceTrigger(m_windows[representation].snapshot(), text.size());
    }
    m_log.writeLogData(representation, colourIndex, QByteArrayView(text.data(), qsizetype(text.size())));
}

// The count only has to pass the limit: it stops growing there, so output that goes on until the
// engine stops (a long receive loop, output between its calls) never overflows it.
void CommDataRenderer::countSinceTrigger(SnapshotWindowState &window, size_t characters)
{
    // Added in 64 bits and then capped: 63990 + 500 is stored as 64001, the smallest count that
    // snapshotFull takes as full.
    const int64_t count = int64_t(window.charsSinceTrigger) + int64_t(characters);
    window.charsSinceTrigger = static_cast<int32_t>(std::min<int64_t>(count, snapshotCharLimit + 1));
}

void CommDataRenderer::printAndLogIntCommData(
    int16_t direction, bool markSelection, std::span<const SequenceElement> data, int32_t first, int32_t last)
{
    try {
        // Any direction other than 0 becomes 1, so the colour index derived from it is 1 or 2.
        renderBytes(direction == 0 ? 0 : 1, markSelection, data, first, last);
    } catch (const InternalErrorException &) {
        // Passed on unchanged; only other standard exceptions are turned into an internal error
        // below.
        throw;
    } catch (const std::exception &) {
        Common_Function::raiseInternalError(Common_Function::internalProcessingError,
            QStringLiteral("Internal comm. processing error"),
            QStringLiteral("MdCommunication.printAndLogIntCommData"));
    }
}

void CommDataRenderer::renderBytes(
    int16_t direction, bool markSelection, std::span<const SequenceElement> data, int32_t first, int32_t last)
{
    first = std::max(first, 0);
    // The last element of data is never rendered: with 10 elements, last is at most 8. Empty data
    // gives last = -2, so n is not positive and nothing happens.
    last = std::min<int64_t>(last, static_cast<int64_t>(data.size()) - 2);
    const int32_t n = last - first + 1;
    if (n <= 0)
        return;
    // One pending line holds one direction only. With 8000 bytes pending, 300 more would pass the
    // limit of 8202, so the old ones go out first. An empty buffer is not flushed here, however
    // large n is; the loop below splits such a call.
    if (m_line.byteCount() > 0 && (direction != m_lineDirection || m_line.byteCount() + n > pendingByteLimit))
        flushLineBuffers(true);
    // Set only after the flush, which takes the colour of the old text from the old direction.
    m_lineDirection = direction;

    const bool ascii = m_active[0];
    const bool hex = m_active[1];
    const bool decimal = m_active[2];
    const bool binary = m_active[3];
    const int colourIndex = direction + 1;
    for (int32_t i = first; i <= last; ++i) {
        const SequenceElement element = data[i];
        // Elements outside the range of a byte leave no text and are not counted.
        if (element < 0 || element > 255)
            continue;
        // A single call may bring more than the buffers hold; the full line goes out first.
        if (m_line.byteCount() == CommLineBuffers::byteCapacity)
            flushLineBuffers(false);
        const auto byte = static_cast<uint8_t>(element);
        if (ascii)
            renderAscii(byte, colourIndex, markSelection);
        // Called even when ASCII alone is active: the byte count also drives the flush on a change
        // of direction and the capacity check.
        m_line.appendByte(byte, hex, decimal, binary);
    }
    if (markSelection) {
        // The window buffer marks the last character of the text it is given, so the line goes out
        // at once, before later bytes can move the end.
        m_lineSelectionMark = true;
        flushLineBuffers(false);
    }
}

// Appends in a fixed order: a line break before the byte, its control character name, the byte
// itself, a line break after it. The detector must see each byte first, since both break decisions
// depend on it.
void CommDataRenderer::renderAscii(uint8_t byte, int colourIndex, bool markSelection)
{
    m_lineBreakDetector.processNextCharacter(byte);
    if (m_lineBreakDetector.newLineBeforeCharacter())
        appendLineBreak();
    if (m_settings.controlCharNameInASCII && byte < 32) {
        const std::string &name = m_controlNames[byte];
        if (m_settings.plainText) {
            ensureAsciiRoom(static_cast<int32_t>(name.size()));
            m_line.appendAscii(name);
        } else {
            // In formatted mode the name has colour index 0, and a piece of output has just one
            // colour. The pending text therefore leaves first in its own colour, which also keeps
            // it in front of the name.
            outputPendingAscii(markSelection, colourIndex);
            outputText(0, markSelection, 0, name);
        }
    }
    // CR and LF are never copied; line breaks in the text come from the detector. Other control
    // characters can appear after their name when both settings allow it.
    if (byte >= 32 || (!m_settings.controlCharSuppress && byte != CR && byte != LF)) {
        ensureAsciiRoom(1);
        // Byte 0 is stored as character 127, so these bytes put no NUL into the text; the digit
        // representations still show its true value.
        m_line.appendAscii(byte == 0 ? char(127) : char(byte));
    }
    if (m_lineBreakDetector.newLineAfterCharacter())
        appendLineBreak();
}

// Makes room by sending out the ASCII text alone. The digits and the byte count stay pending, so
// the representations may be output at different moments. n must not exceed asciiCapacity.
void CommDataRenderer::ensureAsciiRoom(int32_t n)
{
    if (!m_line.asciiFits(n))
        outputPendingAscii(m_lineSelectionMark, m_lineDirection + 1);
}

void CommDataRenderer::outputPendingAscii(bool markSelection, int colourIndex)
{
    outputText(0, markSelection, colourIndex, m_line.ascii());
    m_line.clearAscii();
}

void CommDataRenderer::flushLineBuffers(bool completeLineBreak)
{
    const bool ascii = m_active[0];
    if (ascii && completeLineBreak && m_lineBreakDetector.lineBreakPending()) {
        // Reset before the break is appended, so that the same pending break is not completed a
        // second time.
        m_lineBreakDetector.reset();
        appendLineBreak();
    }
    const int colourIndex = m_lineDirection + 1;
    if (ascii && m_line.asciiLength() > 0)
        outputPendingAscii(m_lineSelectionMark, colourIndex);
    if (m_line.byteCount() > 0) {
        for (int representation = 1; representation < 4; ++representation)
            if (m_active[representation])
                outputText(representation, m_lineSelectionMark, colourIndex, m_line.digits(representation));
    }
    // Needed even if no digits were output, since bytes rendered only as ASCII are counted too.
    m_line.clearBytes();
    m_lineSelectionMark = false;
}

void CommDataRenderer::appendLineBreak()
{
    // Only a rendered ASCII line takes line breaks; an inactive one would hold them back and
    // show them, out of place, once it becomes active.
    if (!m_active[0])
        return;
    ensureAsciiRoom(2);
    m_line.appendAscii(lineBreak);
}

// Drops pending text without output. The line break detector keeps its state; startHeaders is what
// resets it.
void CommDataRenderer::resetLineBuffers()
{
    m_line.clearAscii();
    m_line.clearBytes();
    m_lineDirection = 0;
    m_lineSelectionMark = false;
}

bool CommDataRenderer::stampHasOwnTime(const QDateTime &timestamp, int16_t milliseconds)
{
    return milliseconds != -1 && timestamp.isValid();
}

StampTime CommDataRenderer::resolveStamp(
    const QDateTime &timestamp, int16_t milliseconds, const QDateTime &now)
{
    const bool given = timestamp.isValid();
    if (stampHasOwnTime(timestamp, milliseconds))
        return { timestamp.date(), timestamp.time().msecsSinceStartOfDay() / 1000, milliseconds };
    // A valid timestamp without milliseconds keeps its date and second but borrows the clock's
    // milliseconds: 10:20:30 with the clock at .457 gives 10:20:30.457. Without a valid timestamp,
    // date and second come from the clock as well.
    const QDateTime &source = given ? timestamp : now;
    return { source.date(), source.time().msecsSinceStartOfDay() / 1000,
        milliseconds == -1 ? int32_t(now.time().msec()) : int32_t(milliseconds) };
}

void CommDataRenderer::printHeader(
    int16_t direction, bool force, const QDateTime &timestamp, int16_t milliseconds)
{
    const DisplaySettings &s = m_settings;
    if (!s.stampDate && !s.stampTime && !s.stampNewLine)
        return;
    // A header is due on a change of direction or when forced; otherwise the interval since the
    // last header or the pause since the last data can still make it due.
    bool due = direction != m_lastHeaderDirection || force;
    const bool ownTime = stampHasOwnTime(timestamp, milliseconds);
    const QDateTime now = ownTime ? QDateTime() : m_clock.currentDateTime();
    const StampTime stamp = resolveStamp(timestamp, milliseconds, now);
    // Without its own milliseconds the stamp is timed by the clock, even if the timestamp is
    // valid.
    const int32_t t = ownTime ? stamp.msOfDay() : now.time().msecsSinceStartOfDay();
    if (!due && s.additionalStampIntervals)
        due = msSince(t, m_lastHeaderTime) >= s.additionalStampIntervalMs;
    if (!due && s.additionalStampPause)
        due = msSince(t, m_lastDataTime) >= s.additionalStampPauseMs;
    // Updated on calls that print no header too, but only after the pause check. With a pause of
    // 100 ms and data at 1000, 1040 and 1200, only the third call finds a pause (160 ms).
    m_lastDataTime = t;
    if (!due)
        return;
    m_lastHeaderDirection = direction;
    m_lastHeaderTime = t;

    QByteArray header = s.stampNewLine ? QByteArray("\r\n") : QByteArray(" ");
    header.append(m_stampFormat.format(s, stamp));
    // A stamp of a new line alone carries no channel header, just CR LF.
    if (s.stampDate || s.stampTime)
        header.append(m_channelHeader[direction == 0 ? 0 : 1]);
    // The bytes rendered so far belong before the header, with any line break still pending.
    flushLineBuffers(true);
    for (int representation = 0; representation < 4; ++representation)
        outputText(representation, false, 0, view(header));
}

// Uses the same formatting as headers but leaves the last header and data times alone, so it does
// not affect when the next header is due.
QString CommDataRenderer::formatTimeStamp(const QDateTime &timestamp, int16_t milliseconds)
{
    const QDateTime now = stampHasOwnTime(timestamp, milliseconds) ? QDateTime() : m_clock.currentDateTime();
    return AnsiCodePage::decode(m_stampFormat.format(m_settings, resolveStamp(timestamp, milliseconds, now)));
}

void CommDataRenderer::printMessage(const QString &text, bool pad)
{
    QByteArray bytes = AnsiCodePage::encode(text);
    if (pad) {
        bytes.prepend(' ');
        // Text that ends a line gets no trailing blank, which would otherwise start the next line.
        if (!bytes.endsWith("\r\n"))
            bytes.append(' ');
    }
    flushLineBuffers(true);
    for (int representation = 0; representation < 4; ++representation)
        outputText(representation, false, 0, view(bytes));
}

void CommDataRenderer::requireHeader()
{
    // No direction equals -1, so the next printHeader call finds a header due, provided stamping
    // is on.
    m_lastHeaderDirection = -1;
}

bool CommDataRenderer::snapshotArmed() const
{
    return MdCommunication::current().snapshotArmed;
}

bool CommDataRenderer::snapshotWaiting() const
{
    const MdCommunication &engine = MdCommunication::current();
    return engine.snapshotArmed && !engine.snapshotTriggered;
}

void CommDataRenderer::triggerSnapshot()
{
    MdCommunication &engine = MdCommunication::current();
    if (engine.snapshotTriggered)
        return;
    // Set before the controls are emptied, so snapshotWaiting is already false by then. Further
    // calls return above and empty nothing again.
    engine.snapshotTriggered = true;
    if (m_controls)
        m_controls->emptyWindowControls();
    MainWindowServices::current().setMainScreenDisplayStatus();
}

std::array<bool, 4> CommDataRenderer::computeActive() const
{
    std::array<bool, 4> active;
    const bool logging = m_log.loggingActive();
    for (int i = 0; i < 4; ++i) {
        const bool windowShown = m_settings.commWindowModeEnabled[i];
        // While logging, a representation is rendered if it has a log file or if its window is
        // shown and not disabled by logging; otherwise the window setting alone decides.
        active[i] = logging ? m_log.logsRepresentation(i) || (windowShown && !m_log.commWindowDisabled())
                            : windowShown;
    }
    return active;
}

void CommDataRenderer::updateActiveRepresentations()
{
    const std::array<bool, 4> active = computeActive();
    if (active == m_active)
        return;
    // What is pending was rendered for the old set; it leaves before the set changes, so that
    // no representation shows digits of bytes it never rendered.
    flushLineBuffers(false);
    m_active = active;
}

void CommDataRenderer::startHeaders(const QString &channelHeader1, const QString &channelHeader2)
{
    m_channelHeader[0] = AnsiCodePage::encode(channelHeader1);
    m_channelHeader[1] = AnsiCodePage::encode(channelHeader2);
    m_lastHeaderDirection = -1;
    // Any time of day lies at least 86400000 ms after noTime, so the first check sees at least a
    // full day.
    m_lastHeaderTime = noTime;
    m_lastDataTime = noTime;
    m_lineBreakDetector.reset();
}

void CommDataRenderer::resetSnapshotWindows()
{
    // Clears only marks and counts; the pending window text stays.
    for (CommWindowBuffer &window : m_windows)
        window.snapshot() = {};
}

bool CommDataRenderer::snapshotFull() const
{
    const MdCommunication &engine = MdCommunication::current();
    if (!engine.snapshotArmed || !engine.snapshotTriggered)
        return false;
    // One window over the limit is enough; exactly 64000 characters is not yet full.
    return std::any_of(m_windows.begin(), m_windows.end(), [](const CommWindowBuffer &window) {
        return window.snapshot().charsSinceTrigger > snapshotCharLimit;
    });
}
