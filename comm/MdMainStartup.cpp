// The order in which the program starts and ends.
#include "binding/modDLLSupport.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/ProgramHost.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgramInfo.h"
#include "platform/QuotedExcerpt.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"
#include "sequence/modSequenceManagement.h"

int MdMain::Main(ProgramHost &host, const QStringList &arguments)
{
    quitRequested = false;
    if (!checkCoreLibrary())
        quitRequested = true;
    // Set even when the check failed, as the program's help is independent of the library.
    helpFile = HelpViewer::defaultHelpFolder();
    if (quitRequested)
        return 1;

    m_host = &host;
    ProgramSettings::loadTweaks();
    MdCommunication &communication = MdCommunication::current();
    communication.createChannelObjects(socketEnvironment());
    communication.initCommState();

    host.loadMainWindow();
    setApplicationTitle();
    MainWindowServices::current().setMainScreenDisplayStatus();

    modSequenceManagement::allocateSequenceLists();
    communication.initSendQueue();
    host.newProject();
    // Before anything can replace the empty project: the command line and the welcome dialog.
    const bool recovered = host.offerRecoveredProjects();

    handleArguments(host, arguments, recovered);
    if (arguments.isEmpty() && !recovered && !ProgramSettings::skipWelcomeScreen)
        host.showWelcome();

    host.runMainLoop();
    host.unloadMainWindow();
    communication.releaseChannelObjects();
    m_host = nullptr;
    return 0;
}

// A server channel turns connection requests away while the program shuts down.
SocketChannelEnvironment MdMain::socketEnvironment()
{
    SocketChannelEnvironment environment = SocketChannelEnvironment::standalone();
    environment.quitRequested = [this] { return quitRequested; };
    return environment;
}

// Without a compatible core library the program cannot talk to any channel: say so and end.
bool MdMain::checkCoreLibrary()
{
    if (modDLLSupport::initCoreLibrary())
        return true;
    MessageBoxRequest box;
    box.text = modDLLSupport::coreLibraryErrorText + QLatin1Char('\n')
        + QStringLiteral(" Please re-install the application or contact the Tessaline support.");
    box.icon = MsgBoxIcon::critical;
    box.title = QStringLiteral("Tessaline ") + versionString();
    MessageBoxService::current().show(box);
    return false;
}

// Each argument in order; several projects open one after the other and the last stays. A
// recovered project stays: its changes are settled only by a question that names them, so the
// files named are not opened, and the user is told.
void MdMain::handleArguments(ProgramHost &host, const QStringList &arguments, bool projectRecovered)
{
    QStringList notOpened;
    for (const QString &argument : arguments) {
        // The path is completed from the trimmed argument, as it was classified.
        const QString path = completeArgumentPath(argument.trimmed());
        const ArgumentKind kind = classifyArgument(argument);
        if (projectRecovered && (kind == ArgumentKind::projectFile || kind == ArgumentKind::notesFile)) {
            notOpened.append(QuotedExcerpt::of(path));
            continue;
        }
        switch (kind) {
        case ArgumentKind::projectFile:
            host.openProject(path, true, false);
            break;
        case ArgumentKind::notesFile:
            host.openProjectNotes(path);
            break;
        case ArgumentKind::startMinimized:
            host.minimizeMainWindow();
            break;
        case ArgumentKind::unsupported: {
            MessageBoxRequest box;
            box.text = QStringLiteral("Unsupported command line argument: ") + argument;
            box.icon = MsgBoxIcon::critical;
            box.title = applicationTitle;
            MessageBoxService::current().show(box);
            break;
        }
        }
    }
    if (notOpened.isEmpty())
        return;
    MessageBoxRequest box;
    box.text
        = QStringLiteral("The recovered project stays open with its changes, which are not saved yet. Not "
                         "opened from the command line:\n%1\n\nSave the recovered project, or discard "
                         "its changes, before you open another one.")
              .arg(notOpened.join(QLatin1Char('\n')));
    box.icon = MsgBoxIcon::information;
    box.title = applicationTitle;
    MessageBoxService::current().show(box);
}
