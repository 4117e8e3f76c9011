#pragma once

#include "comm/ChannelSettingsString.h"
#include "comm/ClCommChannelCore.h"
#include "comm/SocketChannelEnvironment.h"
#include "sequence/SequenceElement.h"

#include <QString>
#include <memory>
#include <span>

class SerialLineOperations;

// The part of a channel that depends on its kind. The channel object does the common steps
// (status after open and close, transmit checks, input buffer) and hands the rest to the kind of
// its stored settings, which it makes at open and drops at close. GUI thread; errors may escape to
// the channel object, which traps them.
class ChannelKind
{
public:
    virtual ~ChannelKind() = default;

    // Opens the channel; true when it is open. A failure leaves its own last error, if any.
    virtual bool open() = 0;
    // True when the close succeeded.
    virtual bool close() = 0;
    // Closes whatever the kind may hold, ignoring every error.
    virtual void forceClose();
    // Sends 1 to 4096 elements (their low bytes) and sets the status of the attempt.
    virtual bool transmit(std::span<const SequenceElement> data) = 0;
    virtual bool readyForTransmission() = 0;
    virtual bool transmitBufferEmpty() { return true; }
    // Moves received bytes into the input buffer, or for a socket into the library's receive
    // queue, where no library worker delivers them.
    virtual void fetchIncomingData() { }
    // A socket's peer, "<address>:<port>"; empty when there is none.
    virtual QString remoteHost() const { return QString(); }
    // A kind whose received data a library worker queues and whose transmit queue that worker
    // drains: the COM port to wake for a transmit, -1 when its worker polls; noLibraryWorker else.
    static constexpr int32_t noLibraryWorker = -2;
    virtual int32_t libraryWorkerPort() const { return noLibraryWorker; }
};

// The kind that serves a channel with these stored settings. core, serialLine and sockets belong
// to the channel object and outlive the kind.
std::unique_ptr<ChannelKind> makeChannelKind(const ChannelSettingsValues &values, ChannelCore &core,
    SerialLineOperations &serialLine, const SocketChannelHost &sockets);

// One per kind; makeChannelKind chooses among them. The socket kinds are in SocketChannel.h.
std::unique_ptr<ChannelKind> makeSerialLineKind(
    const DevicePortSettings &port, ChannelCore &core, SerialLineOperations &serialLine);
std::unique_ptr<ChannelKind> makeTapKind(const DevicePortSettings &port, ChannelCore &core);
std::unique_ptr<ChannelKind> makePipeKind(const PipeSettings &pipe, ChannelCore &core);
std::unique_ptr<ChannelKind> makeHidKind(const HidSettings &hid, ChannelCore &core);
