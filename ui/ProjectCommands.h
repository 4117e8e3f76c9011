#pragma once

#include <QString>
#include <cstdint>

// The main window's project commands: New, Open, Import, Save, Save As (also in the older file
// formats), Swap Send and Receive Sequence List, opening a recent project, and the question
// whether to save a modified project first. The file dialogs and message boxes are reached
// through their services, the project itself through the project life cycle, the main window
// (modified state, stopping the communication) through MainWindowServices. Every failure is
// told to the user where it happens; a cancelled dialog ends a command silently. GUI thread only.
namespace ProjectCommands {

// True when the current project may be discarded: it is not modified, or the user answered
// No to "Save changes for this project?", or Yes and the project was saved.
bool VerifyIfSaveActualProject();

// After the save question: stops the communication and starts an empty project.
void execProjectNew();

// After the save question: stops the communication, lets the user choose a project file
// (starting in useThisInitDir, else the project's folder, else the documents folder) and opens
// it, or with addToExistingProject adds its sequences to the current project.
void execOpenProjectDialog(const QString &useThisInitDir, bool addToExistingProject);

// Saves under the current name; a project without one goes to Save As. True when saved.
bool execSaveProject();

// Lets the user choose the file and its format, warns that an older format loses features,
// asks before replacing files that exist and before creating new ones, and saves. True when
// saved; the project then carries the chosen name.
bool execSaveProjectAs();

// After the save question and the user's confirmation: send sequences become receive
// sequences and the other way round.
void execSwapSequenceList();

// After the save question: opens the recent project whose path, without ".ptp", a recent
// projects item shows.
void openRecentProject(const QString &pathWithoutExtension);

// The file format of a Save As filter entry (0-based): the current format (0) for the first
// entry and anything unknown, then 8, 7 and 6.
int16_t versionOfFilter(int filterIndex);

// Where Save As writes for the path the user chose: its folder (with the closing separator)
// and its file name less a three-letter extension; the writer adds ".ptp".
struct SaveTarget
{
    QString folder;
    QString name;
};
SaveTarget saveTargetOf(const QString &chosenPath);

} // namespace ProjectCommands
