/*
 * Runs the communication logs, one file for each representation chosen. openLogFiles copies the
 * settings of the run, opens the files and writes their headers; writeLogData then marks text up
 * into a file's buffer, and stopLogging flushes the renderer, writes the footers and closes. A
 * failed write or timer flush goes to writeFailed, which ends logging for all files at once. The
 * state is kept both here and in MdLogFile::loggingState, which setLoggingState changes together.
 */
#include "display/LogFiles.h"

#include "comm/MdMain.h"
#include "display/CommDataRenderer.h"
#include "display/HtmlLogAppend.h"
#include "display/LogFileNames.h"
#include "display/MdLogFileSettings.h"
#include "platform/AnsiCodePage.h"
#include "platform/MessageBoxService.h"
#include "sequence/MainWindowServices.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t notLogging = 0;
constexpr int32_t loggingRuns = 2;
constexpr char lineBreak[] = "\r\n";
// Files are opened and closed in this order.
constexpr std::array<int, 4> fileOrder = { 0, 2, 1, 3 };
constexpr std::array<const char *, 4> representationNames = { "(ASCII)", "(HEX)", "(Decimal)", "(Binary)" };

// Not owned: whoever installs an object keeps it alive, and its destructor clears this pointer.
LogFiles *installed = nullptr;

void showError(const QString &text)
{
    MessageBoxRequest request;
    request.text = text;
    request.icon = MsgBoxIcon::critical;
    MessageBoxService::current().show(request);
}

QByteArray replaced(QByteArray text, const char *placeholder, const QByteArray &value)
{
    return text.replace(placeholder, value);
}

} // namespace

LogFiles::LogFiles(TimerFactory timers)
    : m_timers(std::move(timers))
{
}

LogFiles::~LogFiles()
{
    if (installed == this)
        installed = nullptr;
    // Only the shared state is reset here; no footer is written and neither the renderer nor the
    // main window is told.
    if (logging())
        MdLogFile::loggingState = notLogging;
}

LogFiles &LogFiles::current()
{
    // Stands in while nothing is installed, so callers need no null check.
    static LogFiles none;
    return installed ? *installed : none;
}

void LogFiles::install(LogFiles *logFiles)
{
    installed = logFiles;
}

ClOutputFile &LogFiles::getLogFile(int representation)
{
    // Made at first use and kept for later runs, so each representation asks the factory for one
    // timer only. An index out of range throws.
    std::unique_ptr<ClOutputFile> &file = m_files.at(static_cast<size_t>(representation));
    if (!file) {
        file = std::make_unique<ClOutputFile>(m_timers());
        // A flush by the timer fails outside any write of ours: it ends logging the same way.
        file->setFlushFailureHandler([this](const OutputFileError &error) { writeFailed(error); });
    }
    return *file;
}

bool LogFiles::logsRepresentation(int representation) const
{
    return m_logged.at(static_cast<size_t>(representation));
}

bool LogFiles::commWindowDisabled() const
{
    return MdLogFile::commWindowDisabled;
}

std::vector<int> LogFiles::loggedRepresentations() const
{
    std::vector<int> logged;
    // The result is a copy in opening order: with ASCII, hex and decimal chosen it is 0, 2, 1.
    // Callers can loop over it even if m_logged is cleared meanwhile.
    for (const int representation : fileOrder)
        if (m_logged[static_cast<size_t>(representation)])
            logged.push_back(representation);
    return logged;
}

QByteArray LogFiles::getLogInfoText(int representation, bool stopped)
{
    QByteArray info = "Tessaline Log File ";
    info += representationNames.at(static_cast<size_t>(representation));
    info += stopped ? " - Stopped " : " - Started ";
    // Without a renderer the text ends after "Started " or "Stopped ", with no time.
    if (m_renderer)
        info += AnsiCodePage::encode(m_renderer->formatTimeStamp(QDateTime(), -1));
    return info;
}

bool LogFiles::openLogFiles()
{
    if (logging())
        return true;
    const DisplaySettings settings = m_renderer ? m_renderer->settings() : DisplaySettings();
    // The format picks the file extension through a checked index, so a stored value out of range
    // must be brought back first: 7 becomes 2, RTF.
    m_format = std::clamp<int>(MdLogFile::logFormat, MdLogFile::formatPlainText, MdLogFile::formatRtf);
    // Choices are copied for the whole run. Changing the settings while logging runs must not
    // alter which files get data or a footer, nor mix two formats in one file.
    m_logged = { MdLogFile::logAscii, MdLogFile::logHex, MdLogFile::logDecimal, MdLogFile::logBinary };
    m_noHeaders = MdLogFile::logNoHeaders;
    m_markup.emplace(settings, MdLogFile::htmlDataElementTemplate);
    m_rtfHeader = MdLogFile::buildRtfHeader(settings);

    const int16_t mode = MdLogFile::logAppendMode
        ? ClOutputFile::modeFlushTimer
        : ClOutputFile::modeOverwrite | ClOutputFile::modeFlushTimer;
    OutputFileError error;
    m_htmlContinues = {};
    for (const int representation : loggedRepresentations()) {
        const QString name = MdLogFile::getLogFileName(representation, m_format, MdLogFile::logBaseFilePath);
        // Errors here show when the file is opened.
        if (m_format == MdLogFile::formatHtml && MdLogFile::logAppendMode)
            m_htmlContinues[static_cast<size_t>(representation)] = HtmlLogAppend::prepare(name).continuesBody;
        error = getLogFile(representation).OpenFile(name, mode);
        if (error.failed())
            break;
    }
    if (!error.failed()) {
        // Headers wait until every file is open, so a file that cannot be opened leaves no start
        // message in the others.
        for (const int representation : loggedRepresentations()) {
            error = writeLogHeader(representation);
            if (error.failed())
                break;
        }
    }
    if (error.failed()) {
        // Files opened before the failure are closed too. closeAll goes by the file objects and
        // not by m_logged, so it also reaches files outside the current choice.
        closeAll();
        m_logged = {};
        showError(QStringLiteral("Failed to create log file(s) - ")
            + (error.number == OutputFileError::badFileName
                    ? QStringLiteral("illegal file path or not allowed to access")
                    : error.description));
        setLoggingState(notLogging);
        return false;
    }
    setLoggingState(loggingRuns);
    return true;
}

bool LogFiles::stopLogging(bool ignoreErrors)
{
    if (!logging())
        return true;
    // What the renderer still holds belongs into the logs before their footers.
    if (m_renderer)
        m_renderer->flushLineBuffers(false);
    // Writing that failed has stopped logging and said so.
    if (!logging())
        return false;
    OutputFileError firstError;
    // Without ignoreErrors the first failed footer ends this loop, but the next loop still closes
    // every logged file. Only the first error is kept for the message.
    for (const int representation : loggedRepresentations()) {
        const OutputFileError error = writeLogFooter(representation);
        if (error.failed() && !firstError.failed())
            firstError = error;
        if (firstError.failed() && !ignoreErrors)
            break;
    }
    for (const int representation : loggedRepresentations()) {
        const OutputFileError error = getLogFile(representation).CloseFile();
        if (error.failed() && !firstError.failed())
            firstError = error;
    }
    m_logged = {};
    // The windows are gone at shutdown: nothing to refresh.
    setLoggingState(notLogging, !MdMain::current().quitRequested);
    if (firstError.failed() && !ignoreErrors) {
        showError(QStringLiteral("Error while closing log file(s) - ") + firstError.description);
        return false;
    }
    return true;
}

void LogFiles::writeLogData(int representation, int colourIndex, QByteArrayView text)
{
    if (!logging() || !logsRepresentation(representation))
        return;
    // The markup goes straight into the file's buffer. In the ASCII log the end-of-file
    // character, which would end the text for some readers, becomes 127.
    const OutputFileError error = getLogFile(representation).WriteInFile([&](QByteArray &buffer) {
        // The buffer may already hold bytes waiting from earlier writes. Remembering the old size
        // limits the search below to what this call adds, and the pointers are taken after the
        // append because growing may move the data.
        const qsizetype start = buffer.size();
        m_markup->appendMarkup(buffer, colourIndex, m_format, text);
        char *const begin = buffer.data() + start;
        char *const end = buffer.data() + buffer.size();
        if (representation == 0 && std::memchr(begin, '\x1a', static_cast<size_t>(end - begin)) != nullptr)
            std::replace(begin, end, '\x1a', '\x7f');
    });
    if (error.failed())
        writeFailed(error);
}

OutputFileError LogFiles::writeLogHeader(int representation)
{
    ClOutputFile &file = getLogFile(representation);
    const QByteArray info = m_noHeaders ? QByteArray() : getLogInfoText(representation, false);
    switch (m_format) {
    case MdLogFile::formatHtml: {
        // The colour goes in first: the message is never searched for placeholders.
        QByteArray header = replaced(AnsiCodePage::encode(MdLogFile::htmlHeaderTemplate), "%BACKCOLOR%",
            MdLogFile::colorToHtml(
                m_renderer ? m_renderer->settings().backColor : DisplaySettings().backColor));
        header = replaced(header, "%HEADERMSG%", MdLogFile::htmlEscape(info));
        // The cut comes after the placeholders are filled in, so a body tag that carries the
        // background colour is dropped whole.
        if (m_htmlContinues[static_cast<size_t>(representation)])
            header = HtmlLogAppend::continuationOf(header);
        return file.WriteInFile(header + lineBreak);
    }
    case MdLogFile::formatRtf: {
        // A file that already has an RTF head must not get a second one. A new file gets it even
        // when headers are switched off, since the colour numbers in the data refer to its table.
        QByteArray header = file.hasRtfHeader() ? QByteArray() : m_rtfHeader;
        if (!m_noHeaders)
            header += MdLogFile::rtfPlainText(info + lineBreak);
        return file.WriteInFile(header);
    }
    default:
        // Plain text needs no head, so with headers off nothing is written and the empty error
        // counts as success.
        return m_noHeaders ? OutputFileError() : file.WriteInFile(info + lineBreak);
    }
}

OutputFileError LogFiles::writeLogFooter(int representation)
{
    ClOutputFile &file = getLogFile(representation);
    const QByteArray info = m_noHeaders ? QByteArray() : getLogInfoText(representation, true);
    switch (m_format) {
    case MdLogFile::formatHtml:
        return file.WriteInFile(replaced(AnsiCodePage::encode(MdLogFile::htmlFooterTemplate), "%FOOTERMSG%",
                                    MdLogFile::htmlEscape(info))
            + lineBreak);
    case MdLogFile::formatRtf: {
        // The closing brace stands on a line of its own: appending takes it off there.
        const QByteArray end
            = m_noHeaders ? QByteArray(lineBreak) : MdLogFile::rtfPlainText("\r\n\r\n" + info + "\r\n\r\n");
        // The brace is written even with headers off, as it closes the group that the head opened.
        return file.WriteInFile(end + MdLogFile::rtfFooter);
    }
    default:
        return file.WriteInFile(m_noHeaders ? QByteArray("\r\n\r\n") : "\r\n\r\n" + info + "\r\n\r\n");
    }
}

void LogFiles::closeAll()
{
    // Results of closing are ignored: both callers already have an error to report. Files never
    // used have no object yet and are skipped.
    for (const int representation : fileOrder)
        if (m_files[static_cast<size_t>(representation)])
            m_files[static_cast<size_t>(representation)]->CloseFile();
}

void LogFiles::writeFailed(const OutputFileError &error)
{
    // Several files can fail one after another; only the first failure gets past this check and
    // shows a box.
    if (!logging())
        return;
    // Logging ends before the box is shown, so that nothing written or flushed meanwhile
    // reports the failure a second time.
    closeAll();
    m_logged = {};
    setLoggingState(notLogging);
    showError(QStringLiteral("Error while writing to log file(s) - Error %1: %2. Logging has been stopped.")
                  .arg(error.number)
                  .arg(error.description));
}

void LogFiles::setLoggingState(int32_t state, bool refresh)
{
    // Both copies are set before the renderer and the main window are told, so that whatever they
    // look up already shows the new state.
    m_state = state;
    MdLogFile::loggingState = state;
    if (m_renderer)
        m_renderer->updateActiveRepresentations();
    if (refresh)
        MainWindowServices::current().setMainScreenDisplayStatus();
}
