#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Pending window text as a window takes it: code-page bytes become characters, each CR LF
// becomes one line break (a window counts one position per line break where the buffers count
// two), and in formatted output a form feed breaks the line. Runs of one colour index are kept
// apart, and a buffer position (the snapshot mark) is carried over to the window's count.
//
// A window lays out a line as a whole whenever text is added to it, so an endless line (data of
// one direction without line ends) would be laid out again in full on every pass. Lines are
// therefore broken after maxLineLength characters (in HEX, Decimal and Binary at the next
// blank); these soft breaks are listed, so that text taken from the window leaves them out.
struct CommWindowText
{
    static constexpr int32_t maxLineLength = 1024;

    struct Run
    {
        int32_t end; // position in text just behind the run
        int colourIndex;
    };

    struct Options
    {
        bool formFeedBreaks = false; // formatted output
        int32_t mark = -1; // a position in the bytes, -1 for none
        int32_t lineLength = 0; // characters of the window's last line before this text
        bool breakAtBlank = false; // HEX, Decimal and Binary: soft breaks between numbers
    };

    QString text;
    std::vector<Run> runs; // formatted output only; plain text is one run
    int32_t markPosition = -1; // the mark's character in text, -1 when none was given
    std::vector<int32_t> softBreaks; // positions in text of the added line breaks

    // colours may be nullptr for plain text.
    static CommWindowText convert(
        const char *bytes, const char *colours, int32_t length, const Options &options);
};
