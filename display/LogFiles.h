#pragma once

#include "display/ClOutputFile.h"
#include "display/CommLogSink.h"
#include "display/LogFileMarkup.h"

#include <QByteArray>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommDataRenderer;

// The log files: while logging runs, everything the renderer outputs goes, with its markup, into
// the file of its representation (ASCII, HEX, Decimal, Binary), in plain text, HTML or RTF, with
// an information line at the start and at the end. What is logged, where and how comes from the
// settings in MdLogFile (MdLogFileSettings.h), read when logging starts; the colours, stamps and
// font come from the renderer's settings. Each file hands what it is given to the system within
// a fraction of a second and puts it on the disk by its timer (ClOutputFile). A failure stops
// logging and is shown once (message box); the windows go on. GUI thread only.
class LogFiles final : public CommLogSink
{
public:
    using TimerFactory = std::function<std::unique_ptr<FlushTimer>()>;

    explicit LogFiles(TimerFactory timers = [] { return std::make_unique<QtFlushTimer>(); });
    // Closes open files without footers.
    ~LogFiles() override;
    LogFiles(const LogFiles &) = delete;
    LogFiles &operator=(const LogFiles &) = delete;

    // The renderer whose settings and stamps the logs take and whose representations follow the
    // logging state; not owned, must outlive this object (or be detached with nullptr).
    void attachRenderer(CommDataRenderer *renderer) { m_renderer = renderer; }

    // Opens the files of the logged representations (appending or overwriting, as set) and
    // writes their headers; logging runs afterwards. On a failure every file is closed, "Failed
    // to create log file(s) - ..." is shown and the result is false. Nothing while logging runs.
    bool openLogFiles();
    // Writes what the renderer still holds, the footers, and closes the files. True when stopped
    // cleanly or not logging. Without ignoreErrors the first error ends the footers, every file
    // is closed and "Error while closing log file(s) - ..." is shown; with it (at shutdown)
    // errors are skipped silently.
    bool stopLogging(bool ignoreErrors);
    bool logging() const { return m_state == 2; }

    // The output file of a representation.
    ClOutputFile &getLogFile(int representation);
    // "Tessaline Log File (HEX) - Started 14:03:20.000 ": the stamp of now in the user's options.
    QByteArray getLogInfoText(int representation, bool stopped);

    // CommLogSink
    bool loggingActive() const override { return logging(); }
    bool logsRepresentation(int representation) const override;
    bool commWindowDisabled() const override;
    void writeLogData(int representation, int colourIndex, QByteArrayView text) override;

    // The program's log files, else a set that never logs.
    static LogFiles &current();
    // Non-owning; nullptr restores the set that never logs.
    static void install(LogFiles *logFiles);

private:
    OutputFileError writeLogHeader(int representation);
    OutputFileError writeLogFooter(int representation);
    // The logged representations in the order the files are opened and closed.
    std::vector<int> loggedRepresentations() const;
    void closeAll();
    // Also recomputes the rendered representations and, with refresh, the main window's status.
    void setLoggingState(int32_t state, bool refresh = true);
    void writeFailed(const OutputFileError &error);

    TimerFactory m_timers;
    CommDataRenderer *m_renderer = nullptr;
    std::array<std::unique_ptr<ClOutputFile>, 4> m_files;
    // Fixed while logging runs.
    int32_t m_state = 0; // MdLogFile::loggingState of these files
    int m_format = MdLogFile::formatPlainText;
    std::array<bool, 4> m_logged = {};
    // By representation: the HTML file opened holds a document this run continues.
    std::array<bool, 4> m_htmlContinues = {};
    bool m_noHeaders = false;
    std::optional<MdLogFile::LogMarkup> m_markup;
    QByteArray m_rtfHeader;
};
