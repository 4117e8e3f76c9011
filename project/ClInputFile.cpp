/*
 * Decodes a whole ANSI text into memory and hands it out line by line. OpenFile reads the bytes
 * and passes them to OpenBytes, which resets the reading state; ReadInfo then moves m_position
 * past one line per call until EndOfFile.
 */
#include "project/ClInputFile.h"

#include "platform/AnsiCodePage.h"
#include "project/settings/SettingsFileAccess.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool ClInputFile::OpenFile(const QString &path)
{
    SettingsFileAccess::Content content = SettingsFileAccess::read(path);
    // The bytes are already in memory, so the descriptor is closed whatever the status.
    if (content.fd >= 0)
        ::close(content.fd);
    switch (content.status) {
    case SettingsFileAccess::Content::Status::read:
        OpenBytes(std::move(content.bytes));
        return true;
    case SettingsFileAccess::Content::Status::missing:
        m_lastError = QString::fromLocal8Bit(std::strerror(ENOENT));
        return false;
    default:
        m_lastError = content.reason;
        return false;
    }
}

void ClInputFile::OpenBytes(QByteArray bytes)
{
    m_text = AnsiCodePage::decode(bytes);
    m_position = 0;
    m_lineNumber = 0;
    m_sawLoneLineFeed = false;
    m_open = true;
}

void ClInputFile::CloseFile()
{
    // The line number and the lone line feed mark stay readable after closing.
    m_text.clear();
    m_position = 0;
    m_open = false;
}

std::optional<QString> ClInputFile::ReadInfo()
{
    if (EndOfFile())
        return std::nullopt;
    const qsizetype length = m_text.size();
    qsizetype end = m_position;
    while (end < length && m_text[end] != QLatin1Char('\r') && m_text[end] != QLatin1Char('\n'))
        ++end;
    QString line = m_text.sliced(m_position, end - m_position);
    // CR LF counts as one line end: "a\r\nb" gives "a" and moves the position to 3, the "b". A
    // line end at the very end of the text adds no empty last line.
    if (end < length && m_text[end] == QLatin1Char('\r')) {
        ++end;
        if (end < length && m_text[end] == QLatin1Char('\n'))
            ++end;
    } else if (end < length) {
        m_sawLoneLineFeed = true;
        ++end;
    }
    m_position = end;
    ++m_lineNumber;
    return line;
}

bool ClInputFile::EndOfFile() const
{
    return !m_open || m_position >= m_text.size();
}
