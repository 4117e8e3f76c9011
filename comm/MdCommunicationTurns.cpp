// The turns the idle pass gives a running communication. Communication cannot be started yet
// (the start, the send engine and the receive loop are the engine's next pieces), so with the
// channels closed there is nothing to receive, send or supervise.
#include "comm/MdCommunication.h"

bool MdCommunication::receiveLoop()
{
    return true;
}

void MdCommunication::processSendQueue() { }

void MdCommunication::processRepeatedSends() { }

void MdCommunication::superviseChannels() { }
