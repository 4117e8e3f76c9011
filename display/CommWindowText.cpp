/*
 * Converts code-page bytes into window text in one pass, noting on the way where colour runs end,
 * where soft breaks went in and where the mark lands. All positions it returns count characters
 * written, not bytes read.
 */
#include "display/CommWindowText.h"

#include "platform/AnsiCodePage.h"

#include <array>

namespace {

// The characters of the 256 code-page bytes, looked up once.
const std::array<QChar, 256> &characters()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t;
        for (int byte = 0; byte < 256; ++byte)
            t[byte] = AnsiCodePage::character(static_cast<uint8_t>(byte));
        return t;
    }();
    return table;
}

} // namespace

CommWindowText CommWindowText::convert(
    const char *bytes, const char *colours, int32_t length, const Options &options)
{
    const std::array<QChar, 256> &character = characters();
    CommWindowText out;
    // Room for the worst case: one character per byte, a soft break per maxLineLength of them, and
    // one more because the line may be nearly full on entry.
    out.text = QString(length + length / maxLineLength + 2, Qt::Uninitialized);
    QChar *chars = out.text.data();
    int32_t written = 0;
    int32_t line = options.lineLength;
    char runColour = colours && length > 0 ? colours[0] : '0';
    for (int32_t i = 0; i < length; ++i) {
        // Colours 0, 0, 1 close a run at position 2 with index 0.
        if (colours && colours[i] != runColour) {
            out.runs.push_back({ written, runColour - '0' });
            runColour = colours[i];
        }
        if (i == options.mark)
            out.markPosition = written;
        const auto byte = static_cast<uint8_t>(bytes[i]);
        if (byte == '\r' && i + 1 < length && bytes[i + 1] == '\n') {
            ++i; // the LF of the pair shares the one line break
            // The index has moved on to the LF, so a mark on it would be missed by the test above.
            if (i == options.mark)
                out.markPosition = written;
            chars[written++] = QLatin1Char('\n');
            line = 0;
        } else if (byte == '\f' && options.formFeedBreaks) {
            chars[written++] = QLatin1Char('\n');
            line = 0;
        } else {
            chars[written++] = character[byte];
            // A lone CR or LF breaks the line in the window as well.
            line = byte == '\r' || byte == '\n' ? 0 : line + 1;
            // With lineLength 1000 the first break comes after 24 more characters; with
            // breakAtBlank the line runs on to the next blank.
            if (line >= maxLineLength && (!options.breakAtBlank || byte == ' ')) {
                out.softBreaks.push_back(written);
                chars[written++] = QLatin1Char('\n');
                line = 0;
            }
        }
    }
    out.text.truncate(written);
    if (written > 0)
        out.runs.push_back({ written, colours ? runColour - '0' : 0 });
    return out;
}
