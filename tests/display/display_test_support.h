#pragma once

#include "display/CommDataRenderer.h"
#include "display/CommLogSink.h"
#include "display/DisplayClock.h"
#include "sequence/SequenceElement.h"

#include <QDateTime>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace displaytest {

// A clock the test sets.
class FakeClock final : public DisplayClock
{
public:
    QDateTime now { QDate(2024, 6, 5), QTime(14, 3, 20) };
    QDateTime currentDateTime() override { return now; }
};

// Log files that record every piece written to them.
class RecordingLog final : public CommLogSink
{
public:
    struct Piece
    {
        int representation;
        int colourIndex;
        std::string text;
        bool operator==(const Piece &) const = default;
        friend void PrintTo(const Piece &piece, std::ostream *out)
        {
            *out << "{" << piece.representation << ", " << piece.colourIndex << ", \"" << piece.text << "\"}";
        }
    };

    bool logging = false;
    std::array<bool, 4> logged = {};
    bool windowsDisabled = false;
    std::vector<Piece> pieces;

    bool loggingActive() const override { return logging; }
    bool logsRepresentation(int representation) const override { return logged[representation]; }
    bool commWindowDisabled() const override { return windowsDisabled; }
    void writeLogData(int representation, int colourIndex, QByteArrayView text) override
    {
        pieces.push_back({ representation, colourIndex, text.toByteArray().toStdString() });
    }

    // All text logged for one representation, in order.
    std::string text(int representation) const
    {
        std::string out;
        for (const Piece &piece : pieces)
            if (piece.representation == representation)
                out += piece.text;
        return out;
    }
};

// Settings of the tests: all four windows, stamps with time and milliseconds on a new line, no
// date, no control-character names, formatted output.
inline DisplaySettings testSettings()
{
    DisplaySettings s;
    s.commWindowModeEnabled = { true, true, true, true };
    s.controlCharNameInASCII = false;
    s.stampDate = false;
    s.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    return s;
}

// Pending text of a window buffer.
inline std::string pending(CommDataRenderer &renderer, int representation)
{
    CommWindowBuffer &buffer = renderer.windowBuffer(representation);
    return std::string(buffer.text(), static_cast<size_t>(buffer.length()));
}

// Colour digits of a window buffer.
inline std::string pendingColours(CommDataRenderer &renderer, int representation)
{
    CommWindowBuffer &buffer = renderer.windowBuffer(representation);
    return std::string(buffer.colours(), static_cast<size_t>(buffer.length()));
}

// An element array as the engine hands it over: the bytes of text and the end marker.
inline std::vector<SequenceElement> bytesOf(const std::string &text)
{
    std::vector<SequenceElement> elements;
    for (const char c : text)
        elements.push_back(static_cast<SequenceElement>(static_cast<unsigned char>(c)));
    elements.push_back(sequenceEndMarker);
    return elements;
}

// Renders all of data in one call.
inline void print(CommDataRenderer &renderer, int16_t direction, const std::vector<SequenceElement> &data,
    bool mark = false)
{
    renderer.printAndLogIntCommData(direction, mark, data, 0, static_cast<int32_t>(data.size()) - 2);
}

// A timestamp of today with hour, minute, second and milliseconds.
inline QDateTime at(int h, int m, int s)
{
    return QDateTime(QDate(2024, 6, 5), QTime(h, m, s));
}

} // namespace displaytest
