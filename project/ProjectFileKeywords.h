#pragma once

#include <QString>

// The keyword lines of the project file. Keywords are matched against the whole line, case
// included; only "VERSION" may have blanks around it.
namespace ProjectFileKeywords {

inline const QString version = QStringLiteral("VERSION");
inline const QString commSettings = QStringLiteral("COMMSETTINGS");
inline const QString commDisplay = QStringLiteral("COMMDISPLAY");
inline const QString commChannels = QStringLiteral("COMMCHANNELS");
inline const QString wendelTap = QStringLiteral("WENDELTAP");
inline const QString channelAlias = QStringLiteral("CHANNELALIAS");
inline const QString send = QStringLiteral("SEND");
inline const QString receive = QStringLiteral("RECEIVE");
// Prefixes of value lines: the keyword, one blank, then the text.
inline const QString comment = QStringLiteral("COMMENT");
inline const QString checksum = QStringLiteral("CHECKSUM");

} // namespace ProjectFileKeywords
