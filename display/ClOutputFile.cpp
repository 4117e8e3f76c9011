#include "display/ClOutputFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr qsizetype readChunkSize = 64 * 1024;

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\r' || byte == '\n' || byte == '\t' || byte == '\0';
}

// Where an RTF document in a file ends: whether it begins with a head, how deep its groups are
// open at the end of the file, and the offset of its closing brace when that is the last thing
// in the file but blanks.
struct RtfDocumentEnd
{
    bool hasHead = false;
    int64_t openGroups = 0;
    std::optional<off_t> closingBrace;
};

class RtfEndScanner
{
public:
    void scan(const char *bytes, qsizetype size, off_t offset)
    {
        for (qsizetype index = 0; index < size; ++index) {
            const char byte = bytes[index];
            if (m_head.size() < 5 && !(m_head.isEmpty() && isBlank(byte)))
                m_head += byte;
            if (isBlank(byte) && !m_escaped)
                continue;
            m_end.closingBrace.reset();
            if (m_escaped) {
                m_escaped = false;
            } else if (byte == '\\') {
                m_escaped = true;
            } else if (byte == '{') {
                ++m_end.openGroups;
            } else if (byte == '}') {
                if (--m_end.openGroups == 0)
                    m_end.closingBrace = offset + index;
            }
        }
    }

    RtfDocumentEnd end() const
    {
        RtfDocumentEnd end = m_end;
        end.hasHead = m_head == "{\\rtf";
        return end;
    }

private:
    QByteArray m_head;
    bool m_escaped = false;
    RtfDocumentEnd m_end;
};

OutputFileError lastError()
{
    return OutputFileError::fromErrno(errno);
}

// Writes all bytes, going on after interruptions and partial writes.
OutputFileError writeAll(int fd, const char *bytes, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        bytes += written;
        size -= written;
    }
    return {};
}

} // namespace

ClOutputFile::ClOutputFile(std::unique_ptr<FlushTimer> timer)
    : m_timer(std::move(timer))
{
    m_timer->onTimeout = [this] { ctlForm_evTimer(); };
}

ClOutputFile::~ClOutputFile()
{
    CloseFile();
}

OutputFileError ClOutputFile::PrepareRtfAppend(const QString &PathAndName)
{
    m_hasRtfHeader = false;
    const int fd
        = ::open(QFile::encodeName(PathAndName).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? OutputFileError {} : OutputFileError::ofOpen(errno, PathAndName);
    struct stat info
    {
    };
    OutputFileError error;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        RtfEndScanner scanner;
        QByteArray chunk(readChunkSize, Qt::Uninitialized);
        off_t offset = 0;
        ssize_t count = 0;
        while ((count = ::read(fd, chunk.data(), static_cast<size_t>(chunk.size()))) != 0) {
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                error = lastError();
                break;
            }
            scanner.scan(chunk.constData(), count, offset);
            offset += count;
        }
        const RtfDocumentEnd end = scanner.end();
        m_hasRtfHeader = end.hasHead;
        if (!error.failed() && end.hasHead) {
            if (end.closingBrace) {
                if (::ftruncate(fd, *end.closingBrace) != 0)
                    error = lastError();
            } else if (end.openGroups > 1) {
                // Cut off inside inner groups: close them, the document's own stays open.
                const QByteArray braces(static_cast<qsizetype>(end.openGroups - 1), '}');
                error = writeAll(fd, braces.constData(), braces.size());
            }
        }
    }
    ::close(fd);
    return error;
}

OutputFileError ClOutputFile::OpenFile(const QString &PathAndName, int16_t mode)
{
    CloseFile();
    m_pathAndName = PathAndName;
    m_hasRtfHeader = false;
    const bool append = (mode & modeOverwrite) == 0;
    // The file's earlier writes are all written by now: closing waited for them.
    if (append && PathAndName.trimmed().endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        PrepareRtfAppend(PathAndName);
    // Not blocking on open: a pipe nobody reads fails at once instead of hanging the program. Not
    // through a link: in a folder others may write, their link would send the log anywhere.
    const int flags
        = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC);
    m_fd = ::open(QFile::encodeName(PathAndName).constData(), flags, 0666);
    if (m_fd < 0)
        return OutputFileError::ofOpen(errno, PathAndName);
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    m_writer = std::make_unique<FileWriter>(m_fd);
    m_flushEnabled = (mode & modeFlushTimer) != 0;
    m_unflushedSince.reset();
    m_unsynced = false;
    return {};
}

OutputFileError ClOutputFile::CloseFile()
{
    m_flushEnabled = false;
    m_timer->stop();
    if (!isOpen())
        return {};
    m_writer->waitUntilIdle();
    OutputFileError error = m_writer->takeError();
    m_writer.reset();
    if (::close(m_fd) != 0 && !error.failed())
        error = lastError();
    m_fd = -1;
    return error;
}

OutputFileError ClOutputFile::WriteInFile(QByteArrayView Info)
{
    if (!isOpen())
        return {};
    m_writer->write(Info);
    return written();
}

OutputFileError ClOutputFile::WriteInFile(const std::function<void(QByteArray &)> &append)
{
    if (!isOpen())
        return {};
    m_writer->write(append);
    return written();
}

OutputFileError ClOutputFile::written()
{
    m_unsynced = true;
    if (!m_flushEnabled)
        return m_writer->takeError();
    restartFlushTimer();
    return {};
}

OutputFileError ClOutputFile::NextLine()
{
    return WriteInFile("\r\n");
}

// The timer starts with the first write after a flush and is left running by the writes that
// follow: it fires within 5 s of any write. Should its tick not come (a pass that runs long),
// a write flushes once data have waited the maximum latency.
void ClOutputFile::restartFlushTimer()
{
    if (!m_flushEnabled)
        return;
    const int64_t now = m_timer->nowMs();
    if (!m_unflushedSince)
        m_unflushedSince = now;
    if (now - *m_unflushedSince >= maximumFlushLatencyMs) {
        ctlForm_evTimer();
        return;
    }
    if (!m_timer->isActive())
        m_timer->start(flushDelayMs);
}

// A tick that asked the writer for a sync is followed by one more, which reports it should the
// writing or the sync fail, even when no writes come after.
void ClOutputFile::ctlForm_evTimer()
{
    m_timer->stop();
    if (!isOpen() || !m_flushEnabled)
        return;
    const bool handed = m_unsynced;
    const OutputFileError error = flush();
    if (error.failed()) {
        m_flushEnabled = false;
        if (m_flushFailed)
            m_flushFailed(error);
    } else if (handed) {
        m_timer->start(flushDelayMs);
    }
}

void ClOutputFile::waitUntilWritten()
{
    if (m_writer)
        m_writer->waitUntilIdle();
}

OutputFileError ClOutputFile::flush()
{
    m_unflushedSince.reset();
    if (OutputFileError error = m_writer->takeError(); error.failed())
        return error;
    struct stat info
    {
    };
    if (::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 0)
        return { OutputFileError::fileNotFound, QStringLiteral("File not found") };
    if (m_unsynced)
        m_writer->sync();
    m_unsynced = false;
    return {};
}
