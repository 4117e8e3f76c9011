#pragma once

#include <string>

namespace tess::test {

// Points XDG_CONFIG_HOME, XDG_RUNTIME_DIR and XDG_STATE_HOME at fresh folders of this test
// process, so that no test reads or writes the user's settings, port map, pipe folder or recovery
// copies, and makes every test case start with the environment variables of the first and with
// those folders empty again. Called by
// the test mains before anything else runs.
void isolateEnvironment();

// The private configuration folder made by isolateEnvironment().
std::string configHome();

// The private runtime folder made by isolateEnvironment().
std::string runtimeDir();

// The private state folder made by isolateEnvironment().
std::string stateHome();

// Folder holding the built program, the library and the test executables.
std::string binaryDir();

} // namespace tess::test
