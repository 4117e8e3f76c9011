#pragma once

#include <QString>

// The names of the log files: a base path (folder and base name) with the representation's
// suffix and the format's extension. Paths are the user's own; both "/" and "\" separate
// folders. GUI thread only.
namespace MdLogFile {

// The trimmed base path, "_asc", "_hex", "_dec" or "_bin" for representation 0 to 3, and ".txt",
// ".htm" or ".rtf" for format 0 (plain text), 1 (HTML) or 2 (RTF).
QString getLogFileName(int representation, int format, const QString &basePath);

struct SplitLogFileName
{
    QString folder; // with its final separator; empty for a bare name
    QString baseName;
};

// A chosen path as folder and base name: a three-letter extension and a representation suffix
// of a name at least five characters long are taken off, so that choosing an existing log file
// gives its base name.
SplitLogFileName splitLogFileName(const QString &path);

} // namespace MdLogFile
