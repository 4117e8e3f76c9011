#pragma once

#include "comm/ClCommChannelCore.h"
#include "project/ClInputFile.h"
#include "project/ProjectFileContent.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// Reads a project file of any version into a ProjectFileContent without changing the program's
// state, so that a file that turns out to be corrupt leaves the open project as it was. The
// caller applies the content, asks the questions and shows the messages.
namespace ProjectFileReader {

struct Options
{
    // Open: the settings blocks are read. Import: they are passed over, value lines included.
    bool readSettings = true;
    // The settings the file's blocks change; the content starts with these.
    CommSettingsRecord commSettings;
    int32_t commDisplayMode = 0;
    // Longer sequences, of every version, are cut to this many elements: the most one transmission
    // of a channel takes, so that every sequence read can be sent as it stands. The editors'
    // own limit is no higher, so a file the program wrote reads back whole.
    int32_t longestSequence = ChannelCore::transmitLimit;
    // The list positions the first send and receive records of the file will take; answers
    // are given as list positions from these.
    int16_t sendStart = 0;
    int16_t receiveStart = 0;
    // Asked before each record with the number of records of its kind read so far: true while
    // one more fits into the list. A false answer ends the read; the callback tells the user.
    std::function<bool(int32_t)> canAddSend = [](int32_t) { return true; };
    std::function<bool(int32_t)> canAddReceive = [](int32_t) { return true; };
};

struct Error
{
    enum class Kind {
        notReadable, // not a project file, a value that does not convert, the end inside a block
        unknownVersion, // the version is not 1 to 9
    };
    Kind kind = Kind::notReadable;
    // The line (from 1) the error was found on; 0 when none applies.
    int line = 0;
    // What is wrong, in a sentence for the user; may be empty.
    QString reason;
};

struct Result
{
    ProjectFileContent content;
    int16_t version = 0;
    // A sequence was cut to longestSequence.
    bool truncated = false;
    // A name was cut to modSequenceManagement::maximumNameLength.
    bool namesTruncated = false;
    // Special characters the list cannot hold were removed.
    bool unsupportedFound = false;
    // Some line ended in a lone LF instead of CR LF.
    bool lineFeedLineEnds = false;
    // Receive answers that named no send record of the file and were cleared.
    int clearedAnswers = 0;
    std::optional<Error> error;
};

// Reads the open file to its end or its first error. After an error the content holds the
// settings and the records read before it (a record whose checksum lines are missing without
// its checksum specification), their answers mapped as far as the file got.
Result read(ClInputFile &file, const Options &options);

} // namespace ProjectFileReader

namespace ProgramSettings {

// The elements of a sequence line of versions 1 to 5: decimal numbers separated by "|", each
// read as a leading number and rounded (an empty piece is 0); a text without "|" is one
// element, an empty or blank text none. Every special character is kept. Nothing, and the reason in reason,
// when a value is no byte (0 to 255) and no special character.
std::optional<std::vector<SequenceElement>> parseLegacySequence(const QString &text, QString &reason);

} // namespace ProgramSettings
