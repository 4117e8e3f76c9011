/*
 * Builds the element arrays a channel transmits and turns received records back into text. Reading
 * goes through libRXQueueRead of the binding, so it sees the records of each queue, and
 * receiveOnQueue picks out one queue's data afterwards.
 */
#include "tests/comm/channel_test_support.h"

#include "binding/modDLLSupport.h"

#include <QString>

namespace tess::test {

std::vector<SequenceElement> elementsWithEndMarker(const std::string &bytes)
{
    std::vector<SequenceElement> elements(bytes.begin(), bytes.end());
    // A signed char 0xFF would be widened to -1, the end marker, and cut the data short; through
    // uint8_t it becomes 255.
    for (SequenceElement &e : elements)
        e = static_cast<SequenceElement>(static_cast<uint8_t>(e));
    elements.push_back(sequenceEndMarker);
    return elements;
}

std::string bytesOf(const std::vector<SequenceElement> &elements)
{
    std::string text;
    for (SequenceElement e : elements) {
        if (e == sequenceEndMarker)
            break;
        text += static_cast<char>(e);
    }
    return text;
}

bool transmitText(ClCommChannel &channel, const std::string &text)
{
    const std::vector<SequenceElement> elements = elementsWithEndMarker(text);
    // The last index is inclusive: "hello" goes out as 0 to 4, leaving the marker at 5 unsent.
    return channel.transmitData(elements, 0, static_cast<int32_t>(text.size()) - 1);
}

bool collectRecords(
    std::vector<RxRecord> &records, const RecordPredicate &done, std::chrono::milliseconds limit)
{
    return collectUntil(
        [](int16_t *buffer) { return modDLLSupport::libRXQueueRead(buffer); }, records, done, limit);
}

std::string receiveOnQueue(int16_t queueNumber, std::size_t count, std::vector<RxRecord> *records)
{
    std::vector<RxRecord> read;
    collectRecords(read, [&](const auto &all) { return dataText(all, queueNumber).size() >= count; });
    // Replaces what the caller's vector held.
    if (records != nullptr)
        *records = read;
    return dataText(read, queueNumber);
}

} // namespace tess::test
