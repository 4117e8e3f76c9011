#pragma once

#include "tests/project/project_test_support.h"

#include "project/ClInputFile.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectFileWriter.h"

namespace projecttest {

// Reads the bytes as a file opened (or, with readSettings false, imported) into an empty
// project with default settings.
inline ProjectFileReader::Result readProject(const QByteArray &bytes, ProjectFileReader::Options options = {})
{
    ClInputFile file;
    file.OpenBytes(bytes);
    return ProjectFileReader::read(file, options);
}

inline ProjectFileReader::Options importOptions()
{
    ProjectFileReader::Options options;
    options.readSettings = false;
    return options;
}

// The error of a read that must fail: its line and reason as "line: reason".
inline QString failureOf(const ProjectFileReader::Result &result)
{
    if (!result.error)
        return QStringLiteral("(no error)");
    return QStringLiteral("%1: %2").arg(result.error->line).arg(result.error->reason);
}

} // namespace projecttest
