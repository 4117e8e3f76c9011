#pragma once

#include <functional>

namespace MdLogFile {

// The main window's command to start logging, on the program's log files
// (LogFiles::current()): nothing while logging runs; otherwise loggingDialog is shown (it
// stores the choices on OK and returns whether OK was pressed; cancelled, nothing happens).
// When the files are to be overwritten and one of them exists, the user is asked first; No
// shows the dialog again. Then the files are opened. True when logging runs afterwards.
// GUI thread only.
bool startLogging(const std::function<bool()> &loggingDialog);

} // namespace MdLogFile
