#pragma once

#include <cstdint>
#include <string>

// Results of the serial layer and the Windows error numbers it keeps for SioWinError. The
// program turns both into texts, so failures of the POSIX calls are reported in those numbers.
namespace corvalib {

enum SioError : int32_t {
    sioBadPort = -1,
    sioPortNotOpen = -3,
    sioCannotStart = -13,
    sioBusyOrNoData = -100,
    sioBadArgument = -101,
    sioSystemFailure = -103,
    sioNoThread = -106,
};

// The Windows error number for an errno value; unknown values become 31 (general failure).
uint32_t windowsErrorFromErrno(int errnoValue);

// Our own text for a Windows error number, ended by CR LF as the program expects.
std::string windowsErrorText(uint32_t windowsError);

// lastSystemError: the Windows number saved by the last failing open or configuration step.
uint32_t lastSystemError();
void saveSystemError(uint32_t windowsError);

// Saves the number of errnoValue and returns sioSystemFailure, the result of every such path.
int32_t failWithErrno(int errnoValue);

// The text SioWinError reports for lastSystemError (a missing file reads as a missing port; a
// port held by another program and a device file the user may not open are told apart).
std::string lastSystemErrorText();

} // namespace corvalib
