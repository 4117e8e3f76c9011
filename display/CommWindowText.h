#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Pending window text as a window takes it: code-page bytes become characters, each CR LF
// becomes one line break (a window counts one position per line break where the buffers count
// two), and in formatted output a form feed breaks the line. Runs of one colour index are kept
// apart, and a buffer position (the snapshot mark) is carried over to the window's count.
struct CommWindowText
{
    struct Run
    {
        int32_t end; // position in text just behind the run
        int colourIndex;
    };

    QString text;
    std::vector<Run> runs; // formatted output only; plain text is one run
    int32_t markPosition = -1; // the mark's character in text, -1 when none was given

    // colours may be nullptr for plain text; mark is a position in bytes or -1.
    static CommWindowText convert(
        const char *bytes, const char *colours, int32_t length, bool formFeedBreaks, int32_t mark);
};
