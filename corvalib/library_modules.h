#pragma once

// The modules of the library that keep tables or must be stopped at unload, joined to the frame
// by name in one list, so that a module missing from the build is a link error rather than a
// silently absent module.
namespace corvalib {

// Registers every module's table initialiser and detach actions with the frame. Called once per
// process by the frame's first initChannelTables, before any table is initialised.
void registerLibraryModules();

} // namespace corvalib
