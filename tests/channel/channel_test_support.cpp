/*
 * Helpers that send test bytes through a channel and gather what arrives in the binding's receive
 * queue. Outgoing text becomes an element array closed by an end marker. Incoming records are read
 * from the queue by polling until a condition holds, and their data are then joined by queue
 * number.
 */
#include "tests/channel/channel_test_support.h"

#include "platform/modDLLSupport.h"

#include <QString>

namespace tess::test {

std::vector<SequenceElement> elementsOf(const std::string &bytes)
{
    std::vector<SequenceElement> elements(bytes.begin(), bytes.end());
    // Where char is signed, a byte such as 0xFF arrives here as -1 and would pass for the end
    // marker; the cast through uint8_t makes it 255.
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
    const std::vector<SequenceElement> elements = elementsOf(text);
    // The last argument is an inclusive index that leaves out the end marker: "abc" is sent as 0
    // to 2.
    return channel.transmitData(elements, 0, static_cast<int32_t>(text.size()) - 1);
}

bool loadCoreLibrary(const std::string &folder)
{
    if (!folder.empty())
        modDLLSupport::setLibraryFolder(QString::fromStdString(folder));
    return modDLLSupport::initCoreLibrary();
}

bool collectRecords(std::vector<ReceivedRecord> &records,
    const std::function<bool(const std::vector<ReceivedRecord> &)> &done, std::chrono::milliseconds limit)
{
    std::vector<int16_t> buffer(8202);
    return waitUntil(
        [&] {
            // Reads until the queue reports a negative count; a record with 0 data bytes is kept.
            // Element 0 holds the queue number, element 8 the status, and the data follow from
            // element 9, one byte per element.
            for (int32_t n = 0; (n = modDLLSupport::libRXQueueRead(buffer.data())) >= 0;) {
                ReceivedRecord record { buffer[0], static_cast<uint16_t>(buffer[8]), {} };
                for (int32_t i = 0; i < n; ++i)
                    record.data += static_cast<char>(buffer[static_cast<std::size_t>(9 + i)]);
                records.push_back(record);
            }
            // Tested once the queue is drained, so more records may be present than the condition
            // needed.
            return done(records);
        },
        limit);
}

std::string dataOn(const std::vector<ReceivedRecord> &records, int16_t queueNumber)
{
    std::string data;
    for (const ReceivedRecord &record : records) {
        if (record.queueNumber == queueNumber)
            data += record.data;
    }
    return data;
}

std::string receiveOnQueue(int16_t queueNumber, std::size_t count, std::vector<ReceivedRecord> *records)
{
    std::vector<ReceivedRecord> read;
    // The outcome is ignored: after a timeout the caller gets fewer than count bytes, and it may
    // also get more.
    collectRecords(read, [&](const auto &all) { return dataOn(all, queueNumber).size() >= count; });
    if (records != nullptr)
        *records = read;
    return dataOn(read, queueNumber);
}

} // namespace tess::test
