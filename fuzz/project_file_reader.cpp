// Fuzz target of the project file reader: any bytes must give a project or a read error, never
// a crash, an internal error or a sanitizer report. What was read must survive being written
// and read again: after one pass through writer and reader the text no longer changes.

#include "platform/AnsiCodePage.h"
#include "project/ClInputFile.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectFileWriter.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int32_t listRoom = 1023;

ProjectFileReader::Result readBytes(const QByteArray &bytes, bool readSettings)
{
    ProjectFileReader::Options options;
    options.readSettings = readSettings;
    options.canAddSend = [](int32_t read) { return read < listRoom; };
    options.canAddReceive = [](int32_t read) { return read < listRoom; };
    ClInputFile file;
    file.OpenBytes(bytes);
    return ProjectFileReader::read(file, options);
}

QString rewritten(const ProjectFileContent &content)
{
    const ProjectFileReader::Result again
        = readBytes(AnsiCodePage::encode(ProjectFileWriter::projectFileText(9, content)), true);
    if (again.error)
        std::abort();
    return ProjectFileWriter::projectFileText(9, again.content);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    readBytes(bytes, false);
    const ProjectFileReader::Result first = readBytes(bytes, true);
    if (first.error)
        return 0;
    const ProjectFileReader::Result second
        = readBytes(AnsiCodePage::encode(ProjectFileWriter::projectFileText(9, first.content)), true);
    if (second.error)
        std::abort();
    const QString settled = ProjectFileWriter::projectFileText(9, second.content);
    if (rewritten(second.content) != settled)
        std::abort();
    return 0;
}
