#pragma once

#include "sequence/ClChecksumCalc.h"
#include "sequence/ClSequence.h"

#include <QString>
#include <array>
#include <cstdint>

// Which checksum result lets a receive sequence match.
namespace ChecksumValidation {
enum Value : int16_t { checksumRight = 0, checksumWrong = 1, checksumAny = 2 };
} // namespace ChecksumValidation

// One receive sequence ("event") of the project. The member initialisers are the defaults that
// modSequenceManagement::initReceiveSeqRecord restores. Check states hold 0 or 1 as the editor's
// check box does; booleans hold -1 or 0. Arrays of two are indexed by direction (0 channel 1 or
// sent data, 1 channel 2 or received data).
struct ReceiveSequenceRecord
{
    // lastCharTime of a direction that has seen no character yet.
    static constexpr int32_t noCharacterTime = -86400000;

    QString name;
    // As edited; the special characters a receive sequence may hold.
    ClSequence sequence;
    // The pattern matched (two cursors, checksum positions as "?"); built when communication starts.
    ClSequence matchSequence;
    // The parsed checksumSpec; built when communication starts.
    ClChecksumCalc checksumCalc;
    // Name of the answer, renewed from answerIndex whenever the receive list is redrawn.
    QString answerName;
    int16_t answerIndex = -1; // send sequence sent as automatic answer; -1 none
    QString comment;
    int16_t lineBreakAfterComment = 0; // check state
    int16_t timeStampAfterComment = 0; // check state
    int16_t active = 1; // check state: takes part in matching
    int16_t snapshotTrigger = 1; // check state
    int16_t stopCommunication = 0; // check state
    QString checksumSpec; // empty: no checksum
    int16_t checksumValidation = ChecksumValidation::checksumRight;
    QString documentation; // RTF text
    int32_t matchCount = 0;
    std::array<ClSequence, 2> capturedData;
    std::array<int32_t, 2> lastCharTime { noCharacterTime, noCharacterTime }; // 10 ms units
    int16_t containsFunctionCharacters = 0; // boolean, set when communication starts
    int16_t commentHasPlaceholders = 0; // boolean, set when communication starts
};
