#pragma once

#include "comm/ChannelStatus.h"
#include "sequence/ClSequence.h"
#include "sequence/SequenceElement.h"

#include <QString>
#include <cstdint>
#include <span>

// The state every kind of channel shares: open flag, status, last error, queue number and the
// input buffer. The channel object owns it and lends it to the part that serves its kind.
// GUI thread.
struct ChannelCore
{
    // Received bytes kept inside the object are bounded; excess input is dropped.
    static constexpr int32_t inputBufferLimit = 64000;
    // The largest packet one transmit call takes; larger ones are refused, not split.
    static constexpr int32_t transmitLimit = 4096;

    bool isOpen = false;
    ChannelStatus status = ChannelStatus::Closed;
    QString lastErrorText;
    int32_t lastErrorNumber = 0;
    // The library queue, receive and transmit, of this channel; 0 for none.
    int16_t queueNumber = 0;
    ClSequence inputBuffer;

    void setLastError(const QString &text, int32_t number);
    void clearLastError() { setLastError(QString(), 0); }
    void fail(const QString &text, int32_t number);

    // Appends received bytes to the input buffer while the channel is open; a byte that finds the
    // buffer full is dropped and the status becomes Overflow.
    void appendToInputBuffer(std::span<const uint8_t> bytes);

    // Refreshes the time stamp and writes the low bytes of data into the channel's transmit queue;
    // serialPortIndex names the COM port whose worker to wake, -1 for none. Sets the status:
    // Open when written, Error with its text when the queue is full, missing or refuses.
    bool queueTransmit(int32_t serialPortIndex, std::span<const SequenceElement> data);
};
