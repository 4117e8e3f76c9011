#pragma once

#include <QStringList>

// The program's run once the QApplication and the Qt services exist: the engine and the start-up
// routine, the internal-error dialog, the main window from its load to its unload. An internal
// error ends the run: the user has seen the report, the windows unload and the result is 1.
// SIGTERM, SIGINT and SIGHUP end it as the desktop session's end does (see
// ProgramWindows::endSession), with the result 0; more of them, at once or while that end runs,
// change nothing of it.
// arguments: the command line after the toolkit took its own options. Returns the exit code.
// GUI thread only.
namespace ProgramMain {

int run(const QStringList &arguments);

} // namespace ProgramMain
