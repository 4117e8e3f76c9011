#pragma once

#include "comm/ClCommChannel.h"
#include "sequence/SequenceElement.h"
#include "tests/common/rx_records.h"
#include "tests/common/waiting.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tess::test {

// An element array as the channel takes it: the bytes, then the end marker -1 (unlike
// elementsOf in tests/common/sequence_elements.h, which gives a sequence's elements without it).
std::vector<SequenceElement> elementsWithEndMarker(const std::string &bytes);
std::string bytesOf(const std::vector<SequenceElement> &elements);

// Transmits the whole text through the channel.
bool transmitText(ClCommChannel &channel, const std::string &text);

// Reads records through the binding into records until done holds for them or the limit passes;
// false then.
bool collectRecords(std::vector<RxRecord> &records, const RecordPredicate &done,
    std::chrono::milliseconds limit = std::chrono::seconds(10));

// Reads records until the data of queueNumber joined reach count bytes or the limit passes; that data.
std::string receiveOnQueue(int16_t queueNumber, std::size_t count, std::vector<RxRecord> *records = nullptr);

} // namespace tess::test
