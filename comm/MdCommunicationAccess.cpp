// The access layer: every operation of the engine on a channel or the receive queue goes through
// here, to the program's own channel objects and the core library, or to the outside driver
// while it is attached.
#include "comm/MdCommunication.h"

#include "binding/modDLLSupport.h"

#include <algorithm>
#include <vector>

namespace {

// A record of n data words fits the buffer: its header, the words and the end marker.
bool recordFits(int32_t dataWords, std::size_t available)
{
    // The sign is tested first because the cast would wrap: -1 plus 9 header words and the end
    // marker comes out as 9 and would seem to fit. The longest record, 8192 data words, needs 8202
    // places of the buffer's 8288.
    return dataWords >= 0 && dataWords <= MdCommunication::maxRecordDataWords
        && static_cast<std::size_t>(dataWords) + MdCommunication::rxRecordHeaderWords + 1 <= available;
}

} // namespace

CommChannel *MdCommunication::channelByNumber(int32_t number) const
{
    // routedChannel() takes every index but 0 for channel 2, so a number such as 3 must be stopped
    // here.
    if (number != 1 && number != 2)
        return nullptr;
    return routedChannel(number - 1);
}

CommChannel *MdCommunication::routedChannel(int32_t channelIndex) const
{
    // The route is looked up at each call, so callers must not keep the pointer across attaching
    // or detaching the driver or releasing the channels.
    if (externalDriverAttached)
        return channelIndex == 0 ? externalChannel1.get() : externalChannel2.get();
    return channelIndex == 0 ? m_channel1.get() : m_channel2.get();
}

bool MdCommunication::transmitData(
    int32_t channelIndex, std::span<const SequenceElement> data, int32_t first, int32_t last)
{
    if (channelIndex != 0 && channelIndex != 1)
        return false;
    if (!externalDriverAttached) {
        CommChannel *channel = routedChannel(channelIndex);
        return channel != nullptr && channel->transmitData(data, first, last);
    }
    // Both ends are inclusive: first 2 and last 4 send three elements, which makes four words with
    // the marker. Once last >= first >= 0 holds, the cast to size_t cannot wrap; an empty block is
    // refused.
    if (last < first || first < 0 || static_cast<std::size_t>(last) >= data.size())
        return false;
    // The driver takes the block as an array of its own, ended by -1.
    std::vector<SequenceElement> words(data.begin() + first, data.begin() + last + 1);
    words.push_back(sequenceEndMarker);
    ExternalCommChannel *channel = channelIndex == 0 ? externalChannel1.get() : externalChannel2.get();
    return channel != nullptr && channel->transmitWords(words);
}

bool MdCommunication::transmitBufferEmpty()
{
    CommChannel *channel = routedChannel(0);
    // A missing channel reads as a transmitter that is still busy.
    return channel != nullptr && channel->transmitBufferEmpty();
}

bool MdCommunication::readyForTransmission()
{
    CommChannel *channel = routedChannel(0);
    return channel != nullptr && channel->readyForTransmission();
}

void MdCommunication::switchParity(int16_t parity)
{
    if (CommChannel *channel = routedChannel(0))
        channel->rs232_switchParity(parity);
}

void MdCommunication::setBreak(bool on)
{
    if (CommChannel *channel = routedChannel(0))
        channel->rs232_setBreak(on);
}

void MdCommunication::setRtsDtr(bool rts, bool dtr)
{
    if (CommChannel *channel = routedChannel(0))
        channel->rs232_setRTSDTR(rts, dtr);
}

QString MdCommunication::channel1Name() const
{
    const CommChannel *channel = routedChannel(0);
    return channel ? channel->channelName() : QString();
}

QString MdCommunication::channel2Name() const
{
    const CommChannel *channel = routedChannel(1);
    return channel ? channel->channelName() : QString();
}

ChannelType MdCommunication::channel1Type() const
{
    const CommChannel *channel = routedChannel(0);
    // Com also stands for a missing channel, so the type alone does not show that one exists.
    return channel ? channel->channelType() : ChannelType::Com;
}

ChannelType MdCommunication::channel2Type() const
{
    const CommChannel *channel = routedChannel(1);
    return channel ? channel->channelType() : ChannelType::Com;
}

void MdCommunication::clearChannel1Errors()
{
    if (CommChannel *channel = routedChannel(0))
        channel->clearChannelErrors();
}

void MdCommunication::clearChannel2Errors()
{
    if (CommChannel *channel = routedChannel(1))
        channel->clearChannelErrors();
}

int32_t MdCommunication::rxQueueStatus()
{
    // externalDriver is used unchecked: externalDriverAttached may be true only while it holds a
    // driver.
    if (externalDriverAttached)
        return externalDriver->rxQueueStatus();
    try {
        return modDLLSupport::libRXQueueStatus();
    } catch (const modDLLSupport::CoreLibraryError &) {
        // Without the library nothing was received.
        return 0;
    }
}

void MdCommunication::rxQueueErase()
{
    if (externalDriverAttached) {
        // The library's own queue is left as it is.
        externalDriver->rxQueueErase();
        return;
    }
    try {
        modDLLSupport::libRXQueueErase();
    } catch (const modDLLSupport::CoreLibraryError &) {
        // Without the library nothing was queued.
    }
}

int32_t MdCommunication::rxQueueDropped()
{
    if (externalDriverAttached)
        return 0;
    try {
        return modDLLSupport::libRXQueueDropped();
    } catch (const modDLLSupport::CoreLibraryError &) {
        // An unavailable library reads as nothing dropped, not as an error.
        return 0;
    }
}

bool MdCommunication::rxQueueForward(int32_t channel, int32_t txChannel, int32_t port)
{
    try {
        // The library answers 0 for success, which becomes true here. While the outside driver is
        // attached the library is not asked at all, so a call with txChannel -1 does not end a
        // forwarding then either.
        return !externalDriverAttached && modDLLSupport::libRXQueueForward(channel, txChannel, port) == 0;
    } catch (const modDLLSupport::CoreLibraryError &) {
        return false;
    }
}

int32_t MdCommunication::rxQueueRead(RxRecordBuffer &buffer)
{
    if (!externalDriverAttached) {
        int32_t dataWords = -1;
        try {
            // The library writes straight into the caller's buffer before the length is checked,
            // so after a result of -1 its contents may have changed.
            dataWords = modDLLSupport::libRXQueueRead(buffer.data());
        } catch (const modDLLSupport::CoreLibraryError &) {
            return -1;
        }
        return recordFits(dataWords, buffer.size()) ? dataWords : -1;
    }
    std::vector<int16_t> words;
    const int32_t dataWords = externalDriver->rxQueueRead(words);
    // Only a record that the driver's array and the buffer both hold whole is taken.
    if (!recordFits(dataWords, buffer.size()) || !recordFits(dataWords, words.size()))
        return -1;
    // Three data words copy 13 places: nine header words, the data and the end marker. What lies
    // beyond keeps its old contents, so readers must go by the returned count or the marker.
    const auto length = static_cast<std::ptrdiff_t>(dataWords) + rxRecordHeaderWords + 1;
    std::copy(words.begin(), words.begin() + length, buffer.begin());
    return dataWords;
}
