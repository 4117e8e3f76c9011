/*
 * Runs the start of logging as a dialog loop followed by opening the files. The dialog stores its
 * choices in the MdLogFile settings, which the overwrite check and openLogFiles then read, so it
 * has to come first.
 */
#include "display/StartLogging.h"

#include "display/LogFileNames.h"
#include "display/LogFiles.h"
#include "display/MdLogFileSettings.h"
#include "platform/MessageBoxService.h"

#include <QFileInfo>
#include <array>

namespace MdLogFile {
namespace {

// Whether overwriting would replace a file that exists.
bool anyLogFileExists()
{
    // The order gives the representation number used as index: 0 ASCII, 1 HEX, 2 decimal, 3
    // binary.
    const std::array<bool, 4> logged = { logAscii, logHex, logDecimal, logBinary };
    for (int representation = 0; representation < 4; ++representation) {
        if (logged[static_cast<size_t>(representation)]
            && QFileInfo::exists(getLogFileName(representation, logFormat, logBaseFilePath)))
            return true;
    }
    return false;
}

bool overwriteConfirmed()
{
    MessageBoxRequest request;
    request.text = QStringLiteral(
        "There is already a file with the same name for at least one log file representation (ASCII, "
        "HEX, decimal or binary). Do you want to overwrite the file(s)?");
    request.buttons = MsgBoxButtons::yesNo;
    request.icon = MsgBoxIcon::exclamation;
    request.defaultButton = 1;
    // Any result but yes counts as No.
    return MessageBoxService::current().show(request) == MsgBoxResult::yes;
}

} // namespace

bool startLogging(const std::function<bool()> &loggingDialog)
{
    LogFiles &logFiles = LogFiles::current();
    if (logFiles.logging())
        return true;
    // The settings are checked afresh after each round; when appending, the condition ends at
    // logAppendMode and no question is asked.
    do {
        if (!loggingDialog())
            return false;
    } while (!logAppendMode && anyLogFileExists() && !overwriteConfirmed());
    return logFiles.openLogFiles();
}

} // namespace MdLogFile
