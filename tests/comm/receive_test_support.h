#pragma once

#include "comm/MdCommunication.h"
#include "corvalib/corvalib.h"
#include "tests/common/corvalib_library.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace tess::test {

// An engine whose receive matching is scripted: every element offered is recorded, and onOffer
// (when set) decides whether it matched and may leave the actions of a match in the engine's
// state, as a receive sequence would.
class ScriptedMatchEngine final : public MdCommunication
{
public:
    struct Offer
    {
        SequenceElement element;
        SequenceElement previous;
        int16_t direction;
        int32_t time10ms;
        bool operator==(const Offer &) const = default;
    };
    std::vector<Offer> offers;
    std::function<bool(ScriptedMatchEngine &, const Offer &)> onOffer;

    bool matchReceivedCharacter(
        SequenceElement element, SequenceElement previous, int16_t direction, int32_t time10ms) override
    {
        offers.push_back({ element, previous, direction, time10ms });
        return onOffer ? onOffer(*this, offers.back()) : false;
    }

    // The elements offered, without the pause ticks.
    std::vector<SequenceElement> offeredElements() const
    {
        std::vector<SequenceElement> elements;
        for (const Offer &offer : offers) {
            if (offer.time10ms != -1)
                elements.push_back(offer.element);
        }
        return elements;
    }
};

// Puts records into the receive queue of the library that the engine loaded (the same library
// file, so the same queue), with the time and status a worker would give them.
class RxQueueWriter
{
public:
    // 2024-05-17 10:20:30.400, which is 3723040 in 10 ms units of the day.
    static constexpr int32_t time10ms = 3723040;

    // The number of data words queued (0 when refused; records without data cannot be written).
    int32_t push(int16_t queueNumber, uint16_t status, const std::string &data)
    {
        std::vector<int16_t> words { 2024, 5, 17, 10, 20, 30, 400, static_cast<int16_t>(status) };
        for (const char byte : data)
            words.push_back(static_cast<uint8_t>(byte));
        return write(words.data(), static_cast<int32_t>(data.size()), queueNumber);
    }

private:
    CorvalibLibrary library;
    decltype(&libRXQueueWriteWordsAndTime) write = CORVALIB_REQUIRED(library, libRXQueueWriteWordsAndTime);
};

} // namespace tess::test
