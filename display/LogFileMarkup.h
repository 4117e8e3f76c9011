#pragma once

#include "display/DisplaySettings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// The markup of the HTML and RTF log files, on text in the code page: escaping, the colour of
// each colour index (0 comments, 1 channel 1, 2 channel 2) and its bold, italic and underline,
// the RTF document head. The formats are the log files' own; bytes above 127 stay as they are.
namespace MdLogFile {

inline constexpr int formatPlainText = 0;
inline constexpr int formatHtml = 1;
inline constexpr int formatRtf = 2;

// "&", "<", ">" and the double quote as HTML entities.
QByteArray htmlEscape(QByteArrayView text);
// A colour stored blue-green-red as six upper-case digits "RRGGBB".
QByteArray colorToHtml(int32_t colour);
int redOf(int32_t colour);
int greenOf(int32_t colour);
int blueOf(int32_t colour);
// "\", "{" and "}" escaped, a form feed as "\line ".
QByteArray rtfEscape(QByteArrayView text);
// An information text in black ("\cf4 "), each CR LF a "\par".
QByteArray rtfPlainText(QByteArrayView text);
// The RTF head of the logs: the window font, the code page's charset, the three text colours
// and black, twice the font size; the document opened, ending in a blank.
QByteArray buildRtfHeader(const DisplaySettings &settings);
inline constexpr char rtfFooter[] = "}";

// The markup of one colour index's text in one format, prepared once for a set of settings
// and an HTML data-element template.
class LogMarkup
{
public:
    LogMarkup(const DisplaySettings &settings, const QString &dataElementTemplate);

    // HTML: escaped, in <b>, <i>, <u> as the colour index asks, put into the data-element
    // template with the index's colour; RTF: escaped, "\cfN " in front, in "\b", "\i", "\ul"
    // as asked. A text that is exactly CR LF is not marked up. Last, each CR LF becomes "<br>"
    // or "\line" and CR LF. Any other format returns the text.
    QByteArray addMarkup(int colourIndex, int format, QByteArrayView text) const;
    // The same, appended to out.
    void appendMarkup(QByteArray &out, int colourIndex, int format, QByteArrayView text) const;

private:
    struct Style
    {
        // The data-element template with the colour put in and its line breaks marked up,
        // split where the data go.
        QList<QByteArray> htmlParts;
        qsizetype htmlSize = 0; // of the parts together
        qsizetype dataPlaces = 0; // where the data go
        QByteArray htmlOpen; // <b>, <i>, <u> as asked
        QByteArray htmlClose;
        QByteArray rtfBefore; // "\cfN " and the style words
        QByteArray rtfAfter;
    };

    std::array<Style, 3> m_styles;
};

} // namespace MdLogFile
