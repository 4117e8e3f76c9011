/*
 * Copies the program's global settings into one value and picks the window font from such a value.
 * The copy does not follow later changes, so currentDisplaySettings has to be called again after
 * the options change. commWindowFontName reads nothing but its argument and works on a set built
 * by hand as well.
 */
#include "display/DisplaySettings.h"

#include "project/settings/ProgramSettings.h"

#include <QLocale>

DisplaySettings currentDisplaySettings()
{
    namespace PS = ProgramSettings;
    DisplaySettings s;
    s.commWindowModeEnabled = PS::commWindowModeEnabled;
    // Only the value 1 selects plain text; other values keep colours and styles.
    s.plainText = PS::commWindowPlainText == 1;
    s.backColor = PS::commWindowBackColor;
    s.fontSize = PS::dispFontSize;
    s.textColor = PS::commTextColor;
    s.textBold = PS::commTextBold;
    s.textItalics = PS::commTextItalics;
    s.textUnderline = PS::commTextUnderline;
    s.controlCharNameInASCII = PS::controlCharNameInASCII;
    s.controlCharSuppress = PS::controlCharSuppress;
    s.rtfAnsiCodepage = PS::rtfAnsiCodepage;
    s.stampDate = PS::stampDate;
    s.stampTime = PS::stampTime;
    s.stampNewLine = PS::stampNewLine;
    s.stampMilliSeconds = PS::stampMilliSeconds;
    s.stampMilliSecondsV18 = PS::stampMilliSecondsV18;
    s.additionalStampIntervals = PS::additionalStampIntervals;
    s.additionalStampIntervalMs = PS::additionalStampIntervalMs;
    s.additionalStampPause = PS::additionalStampPause;
    s.additionalStampPauseMs = PS::additionalStampPauseMs;
    s.shortDateFormat = QLocale::system().dateFormat(QLocale::ShortFormat);
    return s;
}

QString commWindowFontName(const DisplaySettings &settings)
{
    // Plain text at 10 points gives Courier, at 9 Consolas; coloured text at 12 stays with
    // Consolas.
    return settings.plainText && settings.fontSize >= 10 ? QStringLiteral("Courier")
                                                         : QStringLiteral("Consolas");
}
