// Fuzz target of the tap accessory's byte protocol: any byte stream from the accessory splits into
// messages and stray bytes without a read outside the buffer, and the split does not depend on
// where the reads of the stream end (the first input byte picks the read size).

#include "corvalib/ftdi/kestro_protocol.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Message
{
    int id;
    std::vector<uint8_t> bytes;
    bool operator==(const Message &) const = default;
};

// Hands the stream over in reads of `chunk` bytes, as the worker's reads would, and collects what
// the parser makes of it.
std::vector<Message> messagesOf(const uint8_t *stream, std::size_t size, std::size_t chunk)
{
    corvalib::KestroLink link;
    std::vector<Message> messages;
    std::size_t offset = 0;
    while (offset < size) {
        const std::size_t room = corvalib::kestroRxBufferSize - static_cast<std::size_t>(link.carry);
        const std::size_t n = std::min({ chunk, size - offset, room });
        std::memcpy(link.buffer.data() + link.carry, stream + offset, n);
        link.size = link.carry + static_cast<int32_t>(n);
        link.position = 0;
        link.carry = 0;
        offset += n;
        int id = 0;
        while (corvalib::kestroParseMessage(link, id)) {
            if (id < 1 || id > corvalib::kestroMessageCount) {
                messages.push_back({ 0, {} });
                continue;
            }
            const corvalib::KestroMessageTableEntry &entry = link.message(id);
            messages.push_back({ id, std::vector<uint8_t>(entry.bytes, entry.bytes + entry.length) });
            if (id == corvalib::KestroMessage::detectedParameters) {
                corvalib::KestroLineParameters line;
                corvalib::kestroDecodeDetectedParams(entry.bytes + 1, line);
                corvalib::kestroDecodeDetectedParams(entry.bytes + 4, line);
            }
        }
    }
    return messages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + data[0] % 16;
    const std::vector<uint8_t> stream(data + 1, data + size);
    const auto whole = messagesOf(stream.data(), stream.size(), stream.size() + 1);
    const auto pieces = messagesOf(stream.data(), stream.size(), chunk);
    fuzz::require(whole == pieces, "the messages do not depend on where a read ends");
    return 0;
}
