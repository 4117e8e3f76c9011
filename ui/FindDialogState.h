#pragma once

#include "sequence/SequenceElement.h"

#include <cstdint>
#include <vector>

// What the find dialog remembers from one opening to the next for the whole run of the program
// (never stored in the settings); a new project forgets it. Where the next search starts is the
// communication windows' (CommWindows::findStartPosition).
struct FindDialogState
{
    enum Tab : int32_t { sendTab = 0, receiveTab = 1, userDefinedTab = 2 };

    int32_t lastFindTab = userDefinedTab;
    // The list positions picked last: 0 for "---", i + 1 for sequence i.
    int16_t lastSendSequencePick = 0;
    int16_t lastReceiveSequencePick = 0;
    // The user-defined sequence, ended by -1; only the end marker when empty.
    std::vector<SequenceElement> userDefinedSequence { sequenceEndMarker };
};
