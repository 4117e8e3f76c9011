#include "corvalib/ftdi/kestro_exchange.h"

#include "corvalib/ftdi/d2xx_binding.h"

#include <algorithm>

namespace corvalib {

using d2xx::Status;

Status kestroReadBytes(KestroLink &link, d2xx::Handle handle, uint32_t count)
{
    link.size = 0;
    link.position = 0;
    Status status = d2xx::statusOk;
    uint32_t wanted = count;
    if (count == 0) {
        uint32_t waiting = 0, toSend = 0, events = 0;
        status = ftdiGetStatus(handle, &waiting, &toSend, &events);
        wanted = status == d2xx::statusOk ? waiting : 0;
    }
    if (wanted == 0)
        return status;
    wanted = std::min<uint32_t>(
        wanted, static_cast<uint32_t>(kestroRxBufferSize) - static_cast<uint32_t>(link.carry));
    uint32_t bytesRead = 0;
    status = ftdiRead(handle, link.buffer.data() + link.carry, wanted, &bytesRead);
    if (status == d2xx::statusOk) {
        link.size = link.carry + static_cast<int32_t>(std::min(bytesRead, wanted));
        link.carry = 0;
    }
    return status;
}

namespace {

// Reads that an exchange makes at most while other messages come before its reply.
constexpr int replyReadLimit = 16;

enum class Answer { none, accepted, refused };

// Whether the parsed message answers the command: an acknowledgement names the command it
// answers and carries its result.
Answer answerOf(const KestroLink &link, int id, int commandId, int expectedMessageId)
{
    if (id != expectedMessageId)
        return Answer::none;
    if (id != KestroMessage::acknowledgement)
        return Answer::accepted;
    const KestroMessageTableEntry &ack = link.message(KestroMessage::acknowledgement);
    if (ack.bytes[1] != commandId)
        return Answer::none;
    return ack.bytes[2] == 0 ? Answer::accepted : Answer::refused;
}

// Bytes that complete the message whose start was carried over, or a whole reply.
uint32_t bytesStillWanted(const KestroLink &link, int expectedMessageId)
{
    const int carriedId = link.carry > 0 ? link.buffer[0] & 0x1F : 0;
    const int id = carriedId >= 1 && carriedId <= kestroMessageCount ? carriedId : expectedMessageId;
    return static_cast<uint32_t>(std::max(1, link.message(id).length - link.carry));
}

// Reads until the reply arrives. Messages that do not answer the command are passed over: the
// reply to a status request still on its way when the purge ran, a clock message. A read that
// brings nothing within the time-out ends the exchange.
Status readReply(KestroLink &link, d2xx::Handle handle, int commandId, int expectedMessageId)
{
    for (int reads = 0; reads < replyReadLimit; ++reads) {
        const int32_t carried = link.carry;
        const Status status = kestroReadBytes(link, handle, bytesStillWanted(link, expectedMessageId));
        if (status != d2xx::statusOk)
            return status;
        if (link.size <= carried)
            break;
        int id = 0;
        while (kestroParseMessage(link, id)) {
            const Answer answer = answerOf(link, id, commandId, expectedMessageId);
            if (answer != Answer::none)
                return answer == Answer::accepted ? d2xx::statusOk : d2xx::statusOtherError;
        }
    }
    return d2xx::statusOtherError;
}

} // namespace

Status kestroSendCommand(KestroLink &link, d2xx::Handle handle, int commandId, int expectedMessageId)
{
    const bool awaitReply = expectedMessageId != 0;
    Status status = d2xx::statusOk;
    if (awaitReply) {
        // Whatever is waiting predates the command and would be taken for its reply.
        status = ftdiPurge(handle, d2xx::purgeRx | d2xx::purgeTx);
        if (status == d2xx::statusOk) {
            link.clear();
            status = kestroReadBytes(link, handle, 0);
            link.clear();
        }
    }
    if (status != d2xx::statusOk)
        return status;
    ftdiSetTimeouts(handle, kestroExchangeTimeoutMs, kestroExchangeTimeoutMs);
    KestroMessageTableEntry &frame = link.command(commandId);
    uint32_t written = 0;
    status = ftdiWrite(handle, frame.bytes, static_cast<uint32_t>(frame.length), &written);
    if (status != d2xx::statusOk || !awaitReply)
        return status;
    return readReply(link, handle, commandId, expectedMessageId);
}

} // namespace corvalib
