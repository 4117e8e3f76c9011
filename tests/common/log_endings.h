#pragma once

#include "display/LogFileMarkup.h"

#include <QByteArray>

namespace tess::test {

// Whether a log of the format (MdLogFile::formatPlainText, formatHtml, formatRtf) ends as stopping
// the logging ends it: a text log with its closing empty line, an HTML page with its footer, an
// RTF document with its groups closed and nothing after them. A log cut while it was written
// fails.
inline bool logEndsWhole(const QByteArray &log, int format)
{
    switch (format) {
    case MdLogFile::formatHtml:
        return log.trimmed().endsWith("</body>\r\n</html>");
    case MdLogFile::formatRtf: {
        int depth = 0;
        for (qsizetype at = 0; at < log.size(); ++at) {
            if (log[at] == '\\') {
                ++at;
            } else if (log[at] == '{') {
                ++depth;
            } else if (log[at] == '}' && --depth == 0) {
                return log.mid(at + 1).trimmed().isEmpty();
            }
        }
        return false;
    }
    default:
        return log.endsWith("\r\n\r\n");
    }
}

} // namespace tess::test
