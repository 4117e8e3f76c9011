/*
 * Makes an existing HTML log ready for another run and trims that run's header to match. prepare
 * samples the start of the file for a body tag and its end for the closing tags, which it cuts off
 * in place; when it reports a continued body, the caller passes its header through continuationOf.
 */
#include "display/HtmlLogAppend.h"

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HtmlLogAppend {
namespace {

// A document's head lies in its first bytes, its closing in its last.
constexpr qsizetype headLimit = 64 * 1024;
constexpr qsizetype tailLimit = 4 * 1024;

// Reads up to size bytes at offset.
QByteArray readAt(int fd, off_t offset, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t count
            = ::pread(fd, bytes.data() + done, static_cast<size_t>(size - done), offset + done);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file, a negative count a real error; either way the caller gets
        // the bytes read so far.
        if (count <= 0)
            break;
        done += count;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace

Prepared prepare(const QString &path)
{
    Prepared prepared;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno != ENOENT)
            prepared.error = OutputFileError::ofOpen(errno, path);
        return prepared;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const QByteArray head = readAt(fd, 0, std::min<qsizetype>(headLimit, info.st_size));
        prepared.continuesBody = head.toLower().contains("<body");
        const off_t tailStart = std::max<off_t>(0, info.st_size - tailLimit);
        static const QRegularExpression closing(
            QStringLiteral("</body\\s*>\\s*(</html\\s*>\\s*)?$"), QRegularExpression::CaseInsensitiveOption);
        // Latin-1 turns each byte into one character, so the match position is also a byte offset:
        // in a 10000-byte file the tail starts at 5904, and a match at 4080 cuts the file to 9984
        // bytes.
        const QRegularExpressionMatch match
            = closing.match(QString::fromLatin1(readAt(fd, tailStart, tailLimit)));
        if (prepared.continuesBody && match.hasMatch()
            && ::ftruncate(fd, tailStart + static_cast<off_t>(match.capturedStart())) != 0)
            prepared.error = OutputFileError::fromErrno(errno);
    }
    ::close(fd);
    return prepared;
}

QByteArray continuationOf(QByteArrayView header)
{
    const QByteArray lower = header.toByteArray().toLower();
    const qsizetype body = lower.indexOf("<body");
    const qsizetype tagEnd = body < 0 ? -1 : lower.indexOf('>', body);
    // A header without a complete body tag is kept whole.
    if (tagEnd < 0)
        return header.toByteArray();
    qsizetype from = tagEnd + 1;
    // The line break after the tag belongs to it.
    if (header.sliced(from).startsWith("\r\n"))
        from += 2;
    return header.sliced(from).toByteArray();
}

} // namespace HtmlLogAppend
