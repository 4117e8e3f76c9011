#pragma once

#include <QByteArrayView>
#include <cstdint>

// Where rendered text goes besides the windows: the log files. The renderer hands every piece of
// output, headers and messages included, to writeLogData and asks the logging state to decide
// which representations to render and whether the windows are filled at all. Text is in the
// ANSI code page, line ends CR LF. GUI thread only.
class CommLogSink
{
public:
    virtual ~CommLogSink() = default;

    // Log files are open and being written.
    virtual bool loggingActive() const = 0;
    // The representation (0 ASCII, 1 HEX, 2 Decimal, 3 Binary) has a log file.
    virtual bool logsRepresentation(int representation) const = 0;
    // The user chose to disable the communication windows while logging.
    virtual bool commWindowDisabled() const = 0;
    // One piece of text of a representation in a colour index (0 comments, 1 channel 1,
    // 2 channel 2); written only while logging and only into logged representations.
    virtual void writeLogData(int representation, int colourIndex, QByteArrayView text) = 0;
};

// No log files: the state of a program that is not logging.
class NullCommLogSink final : public CommLogSink
{
public:
    bool loggingActive() const override { return false; }
    bool logsRepresentation(int) const override { return false; }
    bool commWindowDisabled() const override { return false; }
    void writeLogData(int, int, QByteArrayView) override { }
};
