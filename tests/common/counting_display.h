/*
 * Wraps a display so that a test can measure how many data bytes reach it without changing what it
 * does. Every call goes on to the wrapped display with its arguments untouched, and answers come
 * back from there. Only the data call does work of its own, adding to a running total before it
 * forwards.
 */
#pragma once

#include "comm/CommDisplay.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace tess::test {

// Stands between the engine and a display: counts the data bytes the engine hands to it and
// passes everything on.
class CountingDisplay final : public CommDisplay
{
public:
    explicit CountingDisplay(CommDisplay &inner)
        : inner(inner)
    {
    }

    // Atomic, so that another thread may read it while data arrives. It sums both directions and
    // is raised before the inner display has handled the bytes.
    std::atomic<uint64_t> shown { 0 };

    void printAndLogIntCommData(int16_t direction, bool markSelection, std::span<const SequenceElement> data,
        int32_t first, int32_t last) override
    {
        // Elements outside 0 to 255 are no bytes and add nothing, and the final element of data is
        // never looked at. With 5 elements, first -1 and last 9, indexes 0 to 3 are examined;
        // empty data ends the loop at once.
        for (int32_t i = std::max(first, 0); i <= last && i + 1 < static_cast<int32_t>(data.size()); ++i)
            shown
                += data[static_cast<std::size_t>(i)] >= 0 && data[static_cast<std::size_t>(i)] <= 255 ? 1 : 0;
        inner.printAndLogIntCommData(direction, markSelection, data, first, last);
    }
    void printHeader(int16_t direction, bool force, const QDateTime &timestamp, int16_t milliseconds) override
    {
        inner.printHeader(direction, force, timestamp, milliseconds);
    }
    QString formatTimeStamp(const QDateTime &timestamp, int16_t milliseconds) override
    {
        return inner.formatTimeStamp(timestamp, milliseconds);
    }
    void printMessage(const QString &text, bool pad) override { inner.printMessage(text, pad); }
    void requireHeader() override { inner.requireHeader(); }
    void flushLineBuffers(bool completeLineBreak) override { inner.flushLineBuffers(completeLineBreak); }
    void appendLineBreak() override { inner.appendLineBreak(); }
    void resetLineBuffers() override { inner.resetLineBuffers(); }
    void triggerSnapshot() override { inner.triggerSnapshot(); }
    void updateActiveRepresentations() override { inner.updateActiveRepresentations(); }
    bool commWindowsDisabledByLogging() const override { return inner.commWindowsDisabledByLogging(); }
    void startHeaders(const QString &channelHeader1, const QString &channelHeader2) override
    {
        inner.startHeaders(channelHeader1, channelHeader2);
    }
    ClLineBreakDetector &lineBreakDetector() override { return inner.lineBreakDetector(); }
    bool snapshotFull() const override { return inner.snapshotFull(); }

private:
    // Not owned: the wrapped display must outlive this object.
    CommDisplay &inner;
};

} // namespace tess::test
