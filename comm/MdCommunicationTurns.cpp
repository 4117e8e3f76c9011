// The send turns the idle pass gives a running communication. The send engine is the engine's
// next piece: until it comes, nothing is sent here.
#include "comm/MdCommunication.h"

void MdCommunication::processSendQueue() { }

void MdCommunication::processRepeatedSends() { }
