#pragma once

#include "sequence/ClChecksumCalc.h"
#include "sequence/ClSequence.h"

#include <QString>
#include <cstdint>

// One send sequence ("action") of the project. The member initialisers are the defaults that
// modSequenceManagement::initSendSeqRecord restores. Check states hold 0 or 1 as the editor's
// check box does; booleans hold -1 or 0.
struct SendSequenceRecord
{
    QString name;
    // As edited; only the special characters a send sequence may hold.
    ClSequence sequence;
    // As sent, with wildcards filled in and the checksum stored; built when communication starts.
    ClSequence preparedSequence;
    // The parsed checksumSpec; built when communication starts.
    ClChecksumCalc checksumCalc;
    int16_t repeat = 0; // check state: periodic sending is ticked
    int32_t repeatInterval = 5000; // milliseconds
    QString checksumSpec; // empty: no checksum
    QString documentation; // RTF text
    int16_t repeatActive = 0; // boolean: periodic sending runs
    int32_t lastRepeatTime = 0; // milliseconds of the day
    int16_t containsWildcards = 0; // boolean, set when communication starts
    int16_t containsFunctionCharacters = 0; // boolean, set when communication starts
};
