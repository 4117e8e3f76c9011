/*
 * Holds one non-owning pointer to the installed services and, while it is null, answers with a
 * function-local default object that is created on first use.
 */
#include "project/ProjectLifeCycleServices.h"

#include "project/settings/ProgramSettings.h"
#include "project/settings/RecentFiles.h"
#include "sequence/PathHelpers.h"

namespace {

ProjectLifeCycleServices *installedServices = nullptr;

} // namespace

ProjectLifeCycleServices &ProjectLifeCycleServices::current()
{
    static DefaultProjectLifeCycleServices defaultServices;
    return installedServices ? *installedServices : defaultServices;
}

void ProjectLifeCycleServices::install(ProjectLifeCycleServices *services)
{
    installedServices = services;
}

void DefaultProjectLifeCycleServices::setCurrentFile(const QString &folder, const QString &name)
{
    ProgramSettings::projectPath = folder.isEmpty() ? Common_Function::curDirWithSlash() : folder;
    ProgramSettings::projectName = name;
    // An untitled project has no file to list, so it stops here, after projectPath has already
    // taken the current directory.
    if (folder.isEmpty() && name.isEmpty())
        return;
    ProgramSettings::addRecentFile(
        ProgramSettings::RecentListType::Projects, ProgramSettings::projectPath + name);
}
