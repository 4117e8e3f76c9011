#pragma once

#include "sequence/ClSequence.h"

#include <QString>
#include <cstdint>
#include <functional>

// The placeholders a receive sequence's comment may hold, filled in when the sequence matches:
// "%_L" a line break, "%_S" a beep, "%_T" the record's time stamp, "%_C" the channel number,
// "%_X" its display name, "%_I" the sequence's index, "%_N" its name, and "%_" with a
// representation letter (A, H, D, B in either case) for the matched data, whole or, with
// "(start,length)" behind the letter, in part. Fixed placeholders are case-sensitive.
namespace CommentPlaceholders {

// What a match offers to its comment.
struct MatchValues
{
    std::function<QString()> stampText; // asked only when the comment holds "%_T"
    int16_t direction = 1; // 0: channel 1, 1: channel 2
    QString channelDisplayName;
    int16_t sequenceIndex = 0;
    QString sequenceName;
    ClSequence capturedData;
};

struct Expansion
{
    QString text;
    bool beep = false; // the comment held "%_S"; one beep however many there were
};

// The comment with every placeholder replaced. Fixed placeholders go first, in the order of the
// list above, so a name or alias that holds "%_C" stays as it is, while one that holds a data
// placeholder is filled in. Inserted data are never read as placeholders; a data placeholder
// whose bracket does not close stays as it is.
Expansion expand(const QString &comment, const MatchValues &values);

} // namespace CommentPlaceholders
