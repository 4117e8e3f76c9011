/*
 * Drives the running program one pass at a time and answers requests for help and version texts.
 * The main loop repeats the idle pass until the quit flag is set; a pass handles pending events
 * first, then display output, then the communication turns, and ends with a wait and the pending
 * toolbar command. Events, waiting and communication go through the two references given to the
 * constructor, so both objects must outlive this one. The help and support methods stand apart
 * from the loop and share only the help file, the title and the host with the rest.
 */
#include "comm/MdMain.h"

#include "comm/CommDisplay.h"
#include "comm/CommunicationTurns.h"
#include "comm/MdCommunication.h"
#include "comm/ProgramHost.h"
#include "comm/QtEventPump.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgramInfo.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/ClipboardFunctions.h"
#include "sequence/MainWindowServices.h"
#include "sequence/OsVersion.h"
#include "sequence/ShellFunctions.h"

namespace {

// Not owned: whoever installs an object must install nullptr before destroying it, or current()
// returns a dangling reference.
MdMain *installedMain = nullptr;

const QString lineBreak = QStringLiteral("\r\n");

void informationBox(const QString &text, const QString &title = QString())
{
    MessageBoxRequest box;
    box.text = text;
    box.title = title;
    box.icon = MsgBoxIcon::information;
    MessageBoxService::current().show(box);
}

// Clears the flag however the pass ends, so that an exception leaving a handler does not stop
// every later pass.
class PassGuard
{
public:
    explicit PassGuard(bool &running)
        : m_running(running)
    {
        m_running = true;
    }
    ~PassGuard() { m_running = false; }
    // A copy's destructor would clear the flag while the original pass still runs, letting a
    // nested pass in.
    PassGuard(const PassGuard &) = delete;
    PassGuard &operator=(const PassGuard &) = delete;

private:
    bool &m_running;
};

} // namespace

MdMain::MdMain(EventPump &pump, CommunicationTurns &communication)
    : m_pump(pump)
    , m_communication(communication)
{
}

MdMain &MdMain::current()
{
    if (installedMain)
        return *installedMain;
    // Built on the first call that finds nothing installed. The pump comes first because
    // defaultMain keeps a reference to it; statics are destroyed in reverse order, so the pump
    // also outlives it.
    static QtEventPump qtPump;
    static MdMain defaultMain(qtPump, MdCommunication::current());
    return defaultMain;
}

void MdMain::install(MdMain *main)
{
    installedMain = main;
}

void MdMain::runMainLoop()
{
    if (quitRequested)
        return;
    MainWindowServices &window = MainWindowServices::current();
    window.setMainScreenDisplayStatus();
    window.setMainLoopStarted(true);
    // The flag is tested between passes. If it is set during the receive loop, that pass still
    // sends, supervises and waits, and leaves out just the toolbar command.
    while (!quitRequested)
        idleProcessing();
}

void MdMain::idleProcessing()
{
    if (m_passRunning)
        return;
    // Held until the function returns, so the wait and the toolbar command are covered too: a
    // command that pumps events cannot start a second pass inside this one.
    const PassGuard guard(m_passRunning);

    m_pump.processPending();
    if (quitRequested)
        return;
    MainWindowServices &window = MainWindowServices::current();
    window.updateAdditionalIndicators();
    // Output rendered in the last pass reaches the windows before this pass receives more.
    if (!CommDisplay::current().commWindowsDisabledByLogging())
        window.copyCommWindowBuffers();

    // Asked after the events, since a handler may just have started or stopped the communication.
    if (m_communication.communicationStopped()) {
        waitAfterPass(true, true);
    } else {
        const bool idle = m_communication.receiveLoop();
        // An answer found by the receive loop leaves in this same pass.
        m_communication.processSendQueue();
        m_communication.processRepeatedSends();
        m_communication.superviseChannels();
        waitAfterPass(false, idle);
    }

    // A handler that ran during the wait may have asked to quit.
    if (!quitRequested)
        window.executeToolbarCommand();
}

// With the tuning flag ShowFrameErrors the pass waits handling events, shorter after a pass
// that received data; without it a stopped or idle pass sleeps 1 ms and a busy one goes on.
void MdMain::waitAfterPass(bool stopped, bool idle)
{
    // With the flag, a stopped or idle pass waits 15 ms and a busy one 5 ms. Without it the wait
    // is 1 ms or none, and events arriving during the sleep are handled at the start of the next
    // pass.
    if (ProgramSettings::showFrameErrors) {
        m_pump.waitWithEvents(stopped || idle ? idleWaitMs : busyWaitMs);
    } else if (stopped || idle) {
        m_pump.sleep(idleSleepMs);
    }
}

void MdMain::showHelp(int32_t command, int32_t data, const QString &helpFile)
{
    // The parameter hides the member of the same name, hence this->.
    const QString file = helpFile.isEmpty() ? this->helpFile : helpFile;
    if (file.isEmpty()) {
        informationBox(QStringLiteral(
            "Unable to display Help Contents. There is no Help associated with this project."));
        return;
    }
    if (command == helpCloseAll) {
        closeHelp();
        return;
    }
    // showTopic is tried for helpContext alone; other commands end here silently, and the message
    // below appears just when the topic could not be shown.
    if (command != helpContext || HelpViewer::current().showTopic(file, data))
        return;
    informationBox(QStringLiteral("Missing to Help Topic No.") + QString::number(data) + QLatin1Char('\n')
            + QStringLiteral("Please inform our support at ")
            + QString::fromUtf8(ProgramInfo::supportMailAddress)
            + QStringLiteral(" about the missing information.") + QLatin1Char('\n')
            + QStringLiteral("Please let us know where exactly you called the Help function. Thank you!"),
        MainWindowServices::current().caption());
}

void MdMain::closeHelp()
{
    HelpViewer::current().closeAll();
}

void MdMain::setApplicationTitle()
{
    applicationTitle
        = QStringLiteral("Tessaline V%1.%2").arg(ProgramInfo::versionMajor).arg(ProgramInfo::versionMinor);
}

QString MdMain::productName()
{
    return QStringLiteral("Tessaline");
}

QString MdMain::versionString()
{
    return QStringLiteral("V") + ProgramInfo::versionText();
}

void MdMain::refreshStatusDisplay()
{
    MainWindowServices::current().setMainScreenDisplayStatus();
}

QString MdMain::configurationSummary(bool withOptions)
{
    QString summary = QStringLiteral("Tessaline ") + versionString() + lineBreak;
    summary += QStringLiteral("Windows OS: ") + Common_Function::osVersionText() + lineBreak;
    // Without a host, or when its text is empty, the options heading is left out as well.
    if (withOptions && m_host) {
        const QString options = m_host->userOptionsText();
        if (!options.isEmpty())
            summary += QStringLiteral("Tessaline User Options") + lineBreak + options + lineBreak;
    }
    return summary;
}

void MdMain::mailToSupport()
{
    Common_Function::clipboardClear();
    Common_Function::clipboardSetText(
        QStringLiteral("My Tessaline configuration is:") + configurationSummary(true),
        Common_Function::clipboardFormatText);
    // The mail body carries the short summary; the user options travel on the clipboard, which is
    // filled first so that the text can be pasted once the mail opens.
    Common_Function::openMailTo(QString::fromUtf8(ProgramInfo::supportMailAddress),
        QStringLiteral("Tessaline Technical Support"),
        QStringLiteral("You can paste your current Tessaline user settings by pressing Ctrl + V. Thank "
                       "you! The Tessaline Team.")
            + lineBreak + lineBreak + configurationSummary(false));
}
