// Receive sequences are matched here.
#include "comm/MdCommunication.h"

bool MdCommunication::matchReceivedCharacter(SequenceElement, SequenceElement, int16_t, int32_t)
{
    return false;
}
