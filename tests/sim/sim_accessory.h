#pragma once

// The tap accessory behind a simulated device: it takes the command frames written to the device,
// keeps its acquisition, line and detection state, and produces the message frames that the
// device then offers for reading.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace sim {

class Accessory
{
public:
    // Frames completed by these bytes are answered into `out`.
    void receiveCommandBytes(const uint8_t *bytes, uint32_t length, std::deque<uint8_t> &out);
    // Replies held back for a late delivery, moved into `out`.
    void releaseLateReplies(std::deque<uint8_t> &out);
    // Power loss: acquisition off, nothing half-received or held back; the firmware keeps the rest.
    void reset();

    void setClock(uint32_t microseconds, std::deque<uint8_t> &out);
    void data(bool dce, uint8_t byte, uint8_t flags, std::deque<uint8_t> &out);
    void lines(uint8_t dteLines, uint8_t dceLines, std::deque<uint8_t> &out);
    void overflow(std::deque<uint8_t> &out);

    void setVersion(uint8_t version) { version_ = version; }
    void setDetected(const uint8_t *dte3, const uint8_t *dce3);
    void setReplyMode(int mode, int count);

    bool acquiring() const { return (control_ & 0x0F) == 0x0F; }
    const std::vector<std::string> &commands() const { return commands_; }

private:
    void handleCommand(const std::vector<uint8_t> &frame, std::deque<uint8_t> &out);
    void reply(std::vector<uint8_t> message, uint8_t commandId, std::deque<uint8_t> &out);
    void acknowledge(uint8_t commandId, std::deque<uint8_t> &out);
    void sendClockMsbsIfChanged(std::deque<uint8_t> &out);
    uint8_t clockLow(int shift) const { return static_cast<uint8_t>(clock_ >> shift); }

    std::vector<uint8_t> partial_;
    std::vector<std::string> commands_;
    std::vector<uint8_t> late_;
    uint8_t control_ = 0;
    uint8_t detection_ = 0;
    uint8_t version_ = 3;
    uint8_t dteLines_ = 0;
    uint8_t dceLines_ = 0;
    uint8_t detected_[6] = {};
    uint32_t clock_ = 0;
    uint16_t sentMsbs_ = 0;
    int replyMode_ = 0;
    int replyModeCount_ = 0;
};

} // namespace sim
