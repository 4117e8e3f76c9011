#include "ui/ProgramMain.h"

#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/DialogInternalErrorReporter.h"
#include "sequence/InternalError.h"
#include "ui/ProgramWindows.h"

namespace ProgramMain {

int run(const QStringList &arguments)
{
    QtEventPump pump;
    MdCommunication communication;
    MdCommunication::install(&communication);
    MdMain mdMain(pump, communication);
    MdMain::install(&mdMain);
    // After the report the main loop ends, also where a caller goes on after the error.
    DialogInternalErrorReporter internalErrorDialog([&mdMain] { mdMain.quitRequested = true; });
    InternalErrorReporter::install(&internalErrorDialog);
    MessageBoxService::setHelpAction(
        [&mdMain](int32_t topic) { mdMain.showHelp(MdMain::helpContext, topic); });

    int result = 1;
    {
        ProgramWindows windows;
        try {
            result = mdMain.Main(windows, arguments);
        } catch (const InternalErrorException &) {
            // The user has seen the report; the windows unload as this scope ends.
        }
    }
    if (internalErrorDialog.reported())
        result = 1;
    MessageBoxService::setHelpAction(nullptr);
    InternalErrorReporter::install(nullptr);
    MdMain::install(nullptr);
    MdCommunication::install(nullptr);
    return result;
}

} // namespace ProgramMain
