#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The current project's life cycle: reset, open, import and save. The project is module state
// of ProgramSettings (commSettings, commDisplayMode, projectPath, projectName) and
// modSequenceManagement (the two lists); the notes, the main window and the stored settings are
// reached through ProjectLifeCycleServices and MainWindowServices. Every routine runs on the
// GUI thread, with the communication stopped, and tells the user of every failure itself.
namespace ProgramSettings {

// Resets to an empty, unnamed and unmodified project. The communication settings, the content
// filter and the project folder stay, so a new project begins with the settings of the last.
void newProject();

// Writes the project to path + name + ".ptp" (path ends in "/") and, from version 7 on, its
// notes beside it. version: 0 (Save: 9 when a sequence has a checksum specification, else 8),
// 6, 7, 8 or 9 (Save As); 0 is replaced by the version written. Another version is an internal
// error. The file is replaced atomically: a failed save leaves the old file whole. True when
// saved; the file is then the current project and the project is not modified.
bool saveProjectFile(const QString &path, const QString &name, int16_t &version);

// The project file's bytes in version (0: the version Save picks) as a save writes them now.
QByteArray projectFileBytes(int16_t version);

// Reads path + name + ".ptp" of any version. Open (addToExistingProject false) replaces the
// project, import appends the file's sequences and their documentation. A file that cannot be
// read leaves the project as it was. name may come back with "_UnsupportedFctChr" or
// "_SerialOnly" when the user agreed to drop what this program cannot use, so that a later
// Save never overwrites the file that was read. True when read.
bool loadProjectFile(const QString &path, QString &name, bool addToExistingProject);

// How a read of a project ended: read; refused, with the file that could not be read (the project
// file or its notes file), the reader having told why; or given up at the user's answer to a
// question of the reader, with no file refused.
struct ProjectRead
{
    bool read = false;
    QString refusedFile;
};

// Opens a recovery copy, path + name + ".ptp" and its notes, as a modified project that carries
// the name of the project it was copied from (originalFolder and originalName; both empty: an
// untitled project), so that Save writes to that project's files. The recent-projects list stays
// as it is; a message about the copy's files names them by that project.
ProjectRead openRecoveredProject(
    const QString &path, const QString &name, const QString &originalFolder, const QString &originalName);

// Opens or imports the project file that fullPath names, whatever extension fullPath has.
// showScriptHint: tell the user when an accompanying "_auto.pts" script lies beside it (the
// script is never read or run). True when read.
bool openProject(const QString &fullPath, bool showScriptHint, bool addToExistingProject);

// Opens the notes file fullPath: the whole project when its project file lies beside it,
// otherwise the notes alone in an empty project named after them. True only when a project
// file was read.
bool openProjectNotes(const QString &fullPath);

} // namespace ProgramSettings
