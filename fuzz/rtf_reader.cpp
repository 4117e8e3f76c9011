// Fuzz target of the RTF reader: any bytes must give rich text or a read error, never a crash or
// a sanitizer report. What was read must survive the writer: writing it and reading it again
// gives the same rich text.

#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const RtfReader::Result first = RtfReader::read(bytes);
    if (!first.ok())
        return 0;
    const RtfReader::Result second = RtfReader::read(RtfWriter::write(first.content));
    if (!second.ok() || second.content != first.content)
        std::abort();
    return 0;
}
