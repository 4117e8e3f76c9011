#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reads an ANSI text file line by line. A line ends at CR, CR LF or a lone LF (the form files
// take when Linux tools have converted them); the reader remembers whether it met a lone LF.
// The whole file is read when it is opened; other programs may change or remove it meanwhile
// without harm. One instance per read; GUI thread or any single thread.
class ClInputFile
{
public:
    // Opens the file; false when it cannot be read, with the reason in lastError(). Only a
    // regular file is read: a pipe is never opened for a read that would wait for a writer.
    bool OpenFile(const QString &path);
    // Reads from bytes instead of a file.
    void OpenBytes(QByteArray bytes);
    void CloseFile();

    // The next line without its line end; nothing when the text has been read to its end.
    std::optional<QString> ReadInfo();
    // True when no file is open or every line has been read.
    bool EndOfFile() const;

    // The number (from 1) of the line ReadInfo returned last; 0 before the first.
    int lineNumber() const { return m_lineNumber; }
    bool sawLoneLineFeed() const { return m_sawLoneLineFeed; }
    const QString &lastError() const { return m_lastError; }

private:
    QString m_text;
    qsizetype m_position = 0;
    int m_lineNumber = 0;
    bool m_open = false;
    bool m_sawLoneLineFeed = false;
    QString m_lastError;
};
