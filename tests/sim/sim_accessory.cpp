/*
 * Answers the command frames written to a simulated device and turns changes of data, lines and
 * clock into message frames. Incoming bytes gather until a frame is complete; its handler updates
 * the state and answers through reply(), which can alter or withhold the answer, except for the
 * status poll. Data, line and overflow messages appear only while the low four control bits, set
 * by command 1, are all on. Timestamps carry just the lower 16 clock bits, so the upper 16 are
 * sent ahead whenever they changed.
 */
#include "tests/sim/sim_accessory.h"

#include "tests/sim/ftd2xx_sim.h"

#include <cstdio>

namespace sim {
namespace {

// Frame length of each command id 1 to 11; other ids count as one byte.
int commandLength(uint8_t id)
{
    // The lengths include the id byte itself, and entry 0 only fills the unused index: id 1 takes
    // 2 bytes, id 2 takes 4.
    static const int lengths[] = { 0, 2, 4, 1, 4, 1, 1, 1, 1, 4, 2, 1 };
    return id >= 1 && id <= 11 ? lengths[id] : 1;
}

std::string hexText(const std::vector<uint8_t> &frame)
{
    std::string text;
    for (uint8_t byte : frame) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        if (!text.empty())
            text += ' ';
        text += digits;
    }
    return text;
}

void append(std::deque<uint8_t> &out, const std::vector<uint8_t> &message)
{
    out.insert(out.end(), message.begin(), message.end());
}

} // namespace

void Accessory::reset()
{
    partial_.clear();
    late_.clear();
    control_ = 0;
    detection_ = 0;
    // The upper clock half counts as 0 again, so a clock of 0x00020000 is announced anew before
    // the next data message.
    sentMsbs_ = 0;
}

void Accessory::receiveCommandBytes(const uint8_t *bytes, uint32_t length, std::deque<uint8_t> &out)
{
    for (uint32_t i = 0; i < length; ++i) {
        partial_.push_back(bytes[i]);
        // The first byte fixes the length, so a frame may arrive over several writes: 01 waits for
        // one more byte, and 01 0F is then handled.
        if (static_cast<int>(partial_.size()) == commandLength(partial_.front())) {
            // Logged before handling, so frames that get no reply are listed too.
            commands_.push_back(hexText(partial_));
            handleCommand(partial_, out);
            partial_.clear();
        }
    }
}

void Accessory::releaseLateReplies(std::deque<uint8_t> &out)
{
    out.insert(out.end(), late_.begin(), late_.end());
    late_.clear();
}

void Accessory::handleCommand(const std::vector<uint8_t> &frame, std::deque<uint8_t> &out)
{
    const uint8_t id = frame[0];
    switch (id) {
    case 1:
        control_ = frame[1];
        acknowledge(id, out);
        break;
    case 2:
    case 9:
        acknowledge(id, out);
        break;
    case 4:
        // The status poll is never part of an awaited exchange, so it always answers normally.
        sentMsbs_ = static_cast<uint16_t>(clock_ >> 16);
        // This message holds the whole clock, low byte first, so its upper half counts as sent.
        append(out, { 8, version_, clockLow(0), clockLow(8), clockLow(16), clockLow(24) });
        break;
    case 8:
        reply({ 10, dteLines_, dceLines_ }, id, out);
        break;
    case 10:
        detection_ = frame[1];
        acknowledge(id, out);
        break;
    case 11:
        reply({ 14, detected_[0], detected_[1], detected_[2], detected_[3], detected_[4], detected_[5] }, id,
            out);
        break;
    default:
        break;
    }
}

void Accessory::acknowledge(uint8_t commandId, std::deque<uint8_t> &out)
{
    reply({ 9, commandId, 0 }, commandId, out);
}

void Accessory::reply(std::vector<uint8_t> message, uint8_t commandId, std::deque<uint8_t> &out)
{
    // A count of 0 means normal replies; a negative count is not decremented and so keeps the mode
    // on.
    const int mode = replyModeCount_ != 0 ? replyMode_ : simReplyNormal;
    if (replyModeCount_ > 0)
        --replyModeCount_;
    switch (mode) {
    case simReplySilent:
        return;
    case simReplyLate:
        late_.insert(late_.end(), message.begin(), message.end());
        return;
    case simReplyWrongCommand:
        // The result always differs from the real id: 1 becomes 2, and 11 wraps to 1.
        message = { 9, static_cast<uint8_t>(commandId % 11 + 1), 0 };
        break;
    case simReplyRefused:
        message = { 9, commandId, 1 };
        break;
    case simReplyShort:
        message.resize(1);
        break;
    default:
        break;
    }
    append(out, message);
}

void Accessory::sendClockMsbsIfChanged(std::deque<uint8_t> &out)
{
    const auto msbs = static_cast<uint16_t>(clock_ >> 16);
    if (msbs == sentMsbs_)
        return;
    sentMsbs_ = msbs;
    append(out, { 1, clockLow(16), clockLow(24) });
}

void Accessory::setClock(uint32_t microseconds, std::deque<uint8_t> &out)
{
    clock_ = microseconds;
    if (acquiring())
        sendClockMsbsIfChanged(out);
}

void Accessory::data(bool dce, uint8_t byte, uint8_t flags, std::deque<uint8_t> &out)
{
    if (!acquiring())
        return;
    sendClockMsbsIfChanged(out);
    // The low bits name the side and the top three carry the flags: a DCE byte with parity flag
    // 0x40 gets id 0x42.
    const uint8_t id = static_cast<uint8_t>((dce ? 2 : 4) | (flags & 0xE0));
    append(out, { id, clockLow(0), clockLow(8), byte });
}

void Accessory::lines(uint8_t dteLines, uint8_t dceLines, std::deque<uint8_t> &out)
{
    // Compared before the new states are stored. They are stored even without acquisition, because
    // command 8 reports them at any time.
    const bool dteChanged = dteLines != dteLines_;
    const bool dceChanged = dceLines != dceLines_;
    dteLines_ = dteLines;
    dceLines_ = dceLines;
    if (!acquiring())
        return;
    sendClockMsbsIfChanged(out);
    if (dteChanged)
        append(out, { 5, clockLow(0), clockLow(8), dteLines });
    if (dceChanged)
        append(out, { 3, clockLow(0), clockLow(8), dceLines });
}

void Accessory::overflow(std::deque<uint8_t> &out)
{
    if (acquiring())
        append(out, { 11, 1 });
}

void Accessory::setDetected(const uint8_t *dte3, const uint8_t *dce3)
{
    for (int i = 0; i < 3; ++i) {
        detected_[i] = dte3[i];
        detected_[3 + i] = dce3[i];
    }
}

void Accessory::setReplyMode(int mode, int count)
{
    replyMode_ = mode;
    replyModeCount_ = count;
}

} // namespace sim
