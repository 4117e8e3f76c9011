#pragma once

#include "display/FileWriter.h"
#include "display/FlushTimer.h"
#include "display/OutputFileError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// One text file written as bytes (code-page text, CR LF line ends): opened for overwriting or
// appending, written with or without a line end, closed. The log files use two extras:
// appending to an RTF file first takes the document's closing brace off, so that new text
// continues the same document (hasRtfHeader() tells whether it already has its head); and a
// flush timer puts what was written on the disk within 5 s after a burst of writes ends, and at
// least every 5 s while writes go on. The bytes are written by a thread of the file's own
// (FileWriter), which hands them to the system within FileWriter::writeDelay, so that a crash
// or a kill of the program loses at most that much, and a slow disk never holds up the program.
// A failed write or sync is reported through the flush-failure handler at the tick after it (a
// file without the flush timer returns it from the next write), or by closing. The object is
// used on the GUI thread only.
class ClOutputFile
{
public:
    // OpenFile's mode: bits 0 and 1 clear append, either set overwrites (creates or empties the
    // file); bit 2 uses the flush timer. The program uses 3, 4 and 7.
    static constexpr int16_t modeOverwrite = 3;
    static constexpr int16_t modeFlushTimer = 4;
    static constexpr int32_t flushDelayMs = 5000;
    static constexpr int32_t maximumFlushLatencyMs = 5000;

    explicit ClOutputFile(std::unique_ptr<FlushTimer> timer = std::make_unique<QtFlushTimer>());
    // Closes an open file, errors ignored.
    ~ClOutputFile();
    ClOutputFile(const ClOutputFile &) = delete;
    ClOutputFile &operator=(const ClOutputFile &) = delete;

    // The RTF file opened for appending already held a document head.
    bool hasRtfHeader() const { return m_hasRtfHeader; }
    bool isOpen() const { return m_fd >= 0; }
    const QString &pathAndName() const { return m_pathAndName; }

    // Takes the closing brace off an existing RTF document so that text appended to it continues
    // it, and notes whether it has a head. Only that brace (and blanks after it) is removed, in
    // place: the rest of the file is never rewritten, so no failure can lose it. A document cut
    // off inside inner groups gets those closed. A missing file is no error.
    OutputFileError PrepareRtfAppend(const QString &PathAndName);

    // Opens the file (creating it), closing any file open before. Appending to a path whose
    // trimmed name ends in ".rtf" (any case) prepares it first, errors ignored. A path that is a
    // folder or a pipe nobody reads is an error, never a wait; so is a path naming a symbolic
    // link, which is never followed (neither here nor when preparing an append).
    OutputFileError OpenFile(const QString &PathAndName, int16_t mode);
    // Stops the flush timer, writes everything written so far and closes the file. The file is
    // closed even when an error is returned; the error is any failure not reported yet.
    OutputFileError CloseFile();
    // Writes the bytes unchanged, no line end; nothing while no file is open.
    OutputFileError WriteInFile(QByteArrayView Info);
    // Writes what `append` appends to the byte array it is given (the bytes waiting for the
    // file's writer, so the text is made in place, without a copy); nothing while no file is
    // open.
    OutputFileError WriteInFile(const std::function<void(QByteArray &)> &append);
    // Writes CR LF; nothing while no file is open.
    OutputFileError NextLine();

    // The flush timer's tick: puts everything written so far on the disk.
    void ctlForm_evTimer();
    // Waits until the writer thread has written everything written so far.
    void waitUntilWritten();
    // Runs when a flush by the timer fails; flushing is then off for this file.
    void setFlushFailureHandler(std::function<void(const OutputFileError &)> handler)
    {
        m_flushFailed = std::move(handler);
    }

private:
    // Starts the flush timer unless it runs.
    OutputFileError written();
    void restartFlushTimer();
    OutputFileError flush();

    std::unique_ptr<FlushTimer> m_timer;
    std::function<void(const OutputFileError &)> m_flushFailed;
    QString m_pathAndName;
    int m_fd = -1;
    bool m_hasRtfHeader = false;
    bool m_flushEnabled = false;
    std::optional<int64_t> m_unflushedSince;
    std::unique_ptr<FileWriter> m_writer;
    // Bytes were given to the writer since its last sync.
    bool m_unsynced = false;
};
