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

bool replyAccepted(KestroLink &link, int commandId, int expectedMessageId)
{
    int id = 0;
    if (!kestroParseMessage(link, id) || id != expectedMessageId)
        return false;
    if (id != KestroMessage::acknowledgement)
        return true;
    const KestroMessageTableEntry &ack = link.message(KestroMessage::acknowledgement);
    return ack.bytes[1] == commandId && ack.bytes[2] == 0;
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
    status = kestroReadBytes(link, handle, static_cast<uint32_t>(link.message(expectedMessageId).length));
    if (status != d2xx::statusOk)
        return status;
    return replyAccepted(link, commandId, expectedMessageId) ? d2xx::statusOk : d2xx::statusOtherError;
}

} // namespace corvalib
