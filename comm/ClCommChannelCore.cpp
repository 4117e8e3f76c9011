/*
 * Keeps status and last error together for the channel and its kinds, and moves the bytes:
 * received ones into the bounded input buffer, outgoing ones into the library's transmit queue.
 */
#include "comm/ClCommChannelCore.h"

#include "binding/modDLLSupport.h"

void ChannelCore::setLastError(const QString &text, int32_t number)
{
    lastErrorText = text;
    lastErrorNumber = number;
}

void ChannelCore::fail(const QString &text, int32_t number)
{
    status = ChannelStatus::Error;
    setLastError(text, number);
}

void ChannelCore::appendToInputBuffer(std::span<const uint8_t> bytes)
{
    for (const uint8_t byte : bytes) {
        if (!isOpen)
            return;
        // With 63999 elements held, three arriving bytes leave one stored and two dropped.
        if (inputBuffer.size() >= inputBufferLimit)
            status = ChannelStatus::Overflow;
        else
            inputBuffer.appendCharacter(byte);
    }
}

bool ChannelCore::queueTransmit(int32_t serialPortIndex, std::span<const SequenceElement> data)
{
    modDLLSupport::refreshHiresTime();
    // Starting at -1 gives a missing queue and a thrown error the same result as a refusal; 0
    // alone means a full queue.
    int32_t written = -1;
    try {
        if (queueNumber > 0) {
            written = modDLLSupport::libTXQueueWrite(
                serialPortIndex, data.data(), static_cast<int32_t>(data.size()), queueNumber);
        }
    } catch (...) {
        written = -1;
    }
    if (written > 0) {
        status = ChannelStatus::Open;
        clearLastError();
        return true;
    }
    if (written == 0)
        fail(QStringLiteral("Transmit buffer overflow."), -1);
    else
        fail(QStringLiteral("Error while transmitting"), -1);
    return false;
}
