#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The user settings that rendering and the communication windows read, taken together so that
// the renderer and the windows work from one consistent set and tests build one directly.
// Colours are stored as the program stores them: blue-green-red, red in the low byte.
struct DisplaySettings
{
    std::array<bool, 4> commWindowModeEnabled = { true, true, true, false }; // by representation
    bool plainText = false; // plain black text instead of colours and font styles
    int32_t backColor = 0xFFFFFF;
    int16_t fontSize = 10; // points
    std::array<int32_t, 3> textColor = { 426244, 10944549, 208 }; // comments, channel 1, channel 2
    std::array<bool, 3> textBold = {};
    std::array<bool, 3> textItalics = {};
    std::array<bool, 3> textUnderline = {};
    bool controlCharNameInASCII = true;
    bool controlCharSuppress = false;
    int16_t rtfAnsiCodepage = 1252; // the code page RTF documents name for their font

    bool stampDate = true;
    bool stampTime = true;
    bool stampNewLine = true;
    bool stampMilliSeconds = true;
    bool stampMilliSecondsV18 = false; // hundredths instead of thousandths
    bool additionalStampIntervals = false;
    int32_t additionalStampIntervalMs = 0;
    bool additionalStampPause = false;
    int32_t additionalStampPauseMs = 0;
    // The short date of the stamps, as a QDate format; the user's locale by default.
    QString shortDateFormat;
};

// The current user settings (ProgramSettings) with the locale's short date format.
DisplaySettings currentDisplaySettings();

// The font of the communication windows: "Consolas", or "Courier" for plain text from 10 points
// up; fontconfig substitutes a monospaced font where these are missing.
QString commWindowFontName(const DisplaySettings &settings);
