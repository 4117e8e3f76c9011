#pragma once

#include "project/ProjectFileContent.h"

#include <QString>
#include <cstdint>
#include <span>

// The text of a project file, built from a project without touching any file. Lines end in
// CR LF, the last one included; the caller encodes the text in the ANSI code page.
namespace ProjectFileWriter {

// The version Save writes: 9 when a send or receive sequence has a checksum specification,
// otherwise 8.
int16_t automaticVersion(std::span<const SendSequenceRecord> sendSequences,
    std::span<const ReceiveSequenceRecord> receiveSequences);

// The whole file in version 6, 7, 8 or 9 (the caller checks the version).
QString projectFileText(int16_t version, const CommSettingsRecord &settings, int32_t commDisplayMode,
    std::span<const SendSequenceRecord> sendSequences,
    std::span<const ReceiveSequenceRecord> receiveSequences);
QString projectFileText(int16_t version, const ProjectFileContent &content);

// A repeat interval in milliseconds as the file writes it in seconds: "." as decimal point, no
// "0" before it, no trailing zeros ("5", ".5", ".01", "1.234").
QString repeatIntervalText(int32_t milliseconds);

} // namespace ProjectFileWriter

namespace ProgramSettings {

// The HEX text of a sequence line: a copy of the sequence without the special characters the
// version cannot hold (version 6 keeps "?" and "#"; version 7 keeps all in send sequences and
// "?", "#", "%" in receive sequences; later versions keep all). The sequence is not changed.
QString sequenceToFileText(const ClSequence &sequence, int16_t version, bool isReceiveSequence);

} // namespace ProgramSettings
