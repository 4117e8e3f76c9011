#include "project/ClInputFile.h"

#include "platform/AnsiCodePage.h"

#include <QFile>

bool ClInputFile::OpenFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_lastError = file.errorString();
        return false;
    }
    OpenBytes(bytes);
    return true;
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
