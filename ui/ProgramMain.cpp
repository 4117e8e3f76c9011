#include "ui/ProgramMain.h"

#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/DialogInternalErrorReporter.h"
#include "sequence/InternalError.h"
#include "ui/ProgramWindows.h"
#include "ui/TerminationSignals.h"
#include "ui/frmMain.h"

#include <cstdio>
#include <cstring>

namespace ProgramMain {
namespace {

// Ended from outside, the program does what it does at the desktop session's end. A modified
// project is not saved then either, but its recovery copy is kept; the terminal or the log it was
// started from says so, and where the copy is.
void endBySignal(ProgramWindows &windows, int signal)
{
    const frmMain *window = windows.mainWindow();
    if (window != nullptr && window->projectModified()) {
        const QString kept = windows.keepRecoveryCopy();
        const QByteArray where
            = kept.isEmpty() ? QByteArray() : "; a recovery copy is kept in " + kept.toLocal8Bit();
        std::fprintf(stderr, "Tessaline: %s: the changes to the project were not saved%s.\n",
            strsignal(signal), where.constData());
    }
    windows.endSession();
}

} // namespace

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
        const TerminationSignals terminationSignals([&windows](int signal) { endBySignal(windows, signal); });
        try {
            result = mdMain.Main(windows, arguments);
        } catch (const InternalErrorException &) {
            // The user has seen the report. The windows unload as after the main loop, while the
            // signals are still taken, so that none cuts the logs' ends short.
            windows.unloadMainWindow();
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
