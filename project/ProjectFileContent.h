#pragma once

#include "project/settings/ProgramSettings.h"
#include "sequence/ReceiveSequenceRecord.h"
#include "sequence/SendSequenceRecord.h"

#include <cstdint>
#include <vector>

// Versions of the project file. Save writes the automatic choice (8, or 9 when a sequence has a
// checksum specification); Save As writes 6 to 9; every version from 1 on is read.
namespace ProjectFileVersion {
enum Value : int16_t { automatic = 0, oldest = 1, oldestWritten = 6, newest = 9 };
} // namespace ProjectFileVersion

// What one project file holds: the communication settings, the content filter and the two
// sequence lists, in file order. Receive answers are list positions of the project the file is
// read into (or written from), -1 for none.
struct ProjectFileContent
{
    CommSettingsRecord commSettings;
    int32_t commDisplayMode = 0;
    std::vector<SendSequenceRecord> sendSequences;
    std::vector<ReceiveSequenceRecord> receiveSequences;
};
