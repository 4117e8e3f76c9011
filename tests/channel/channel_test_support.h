#pragma once

#include "comm/ClCommChannel.h"
#include "sequence/SequenceElement.h"
#include "tests/common/waiting.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tess::test {

// An element array as sequences hold it: the bytes, then the end marker -1.
std::vector<SequenceElement> elementsOf(const std::string &bytes);
std::string bytesOf(const std::vector<SequenceElement> &elements);

// Transmits the whole text through the channel.
bool transmitText(ClCommChannel &channel, const std::string &text);

// Loads the core library from folder (empty: the program's own folder) and runs the start-up check.
bool loadCoreLibrary(const std::string &folder = std::string());

// One receive record read through the binding.
struct ReceivedRecord
{
    int16_t queueNumber = 0;
    uint16_t status = 0;
    std::string data;
};

// Reads records into records until done holds for them or the limit passes; false then.
bool collectRecords(std::vector<ReceivedRecord> &records,
    const std::function<bool(const std::vector<ReceivedRecord> &)> &done,
    std::chrono::milliseconds limit = std::chrono::seconds(10));

// The data of the records of queueNumber, joined.
std::string dataOn(const std::vector<ReceivedRecord> &records, int16_t queueNumber);

// Reads records until the data of queueNumber joined reach count bytes or the limit passes; that data.
std::string receiveOnQueue(
    int16_t queueNumber, std::size_t count, std::vector<ReceivedRecord> *records = nullptr);

} // namespace tess::test
