#pragma once

// The communication engine as the idle pass sees it: whether communication runs, and the four
// turns each pass gives a running communication, in the order the pass calls them. The
// engine's module state object (MdCommunication) implements it; tests replace it with a fake
// that scripts the receive loop's answer. GUI thread only.
class CommunicationTurns
{
public:
    virtual ~CommunicationTurns() = default;

    virtual bool communicationStopped() const = 0;
    // Reads the library's receive queue for at most about a second; true when it found neither
    // a record nor an overflow (the pass may then wait longer).
    virtual bool receiveLoop() = 0;
    virtual void processSendQueue() = 0;
    virtual void processRepeatedSends() = 0;
    virtual void superviseChannels() = 0;
};
