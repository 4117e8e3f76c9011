// The turns the idle pass gives a running communication. The receive loop and the send engine
// are the engine's next pieces: until they come, nothing is read or sent here.
#include "comm/MdCommunication.h"

bool MdCommunication::receiveLoop()
{
    return true;
}

void MdCommunication::processSendQueue() { }

void MdCommunication::processRepeatedSends() { }
