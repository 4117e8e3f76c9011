// The main window's options commands: the options and the expert options dialogs on a tab.

#include "comm/MdCommunication.h"
#include "display/CommWindows.h"
#include "project/frmExpertOptions.h"
#include "project/frmOptions.h"
#include "ui/frmMain.h"

// Binds four command names to two dialogs, each of which opens on tab 1 or 2. Both paths ask for a
// stop first and show the dialog only once communication has stopped; when the dialog returns
// true, the communication windows are updated.
void frmMain::registerOptionsCommands()
{
    m_commands.setHandler(QStringLiteral("Options"), [this] { showOptions(1); });
    m_commands.setHandler(QStringLiteral("Options2"), [this] { showOptions(2); });
    m_commands.setHandler(QStringLiteral("ExpOptions"), [this] { showExpertOptions(1); });
    m_commands.setHandler(QStringLiteral("ExpOptions2"), [this] { showExpertOptions(2); });
}

void frmMain::showOptions(int tabIndex)
{
    execUserStop();
    // The state is read again after the stop request: while communication still runs, the command
    // ends here without a dialog.
    if (!MdCommunication::current().communicationStopped())
        return;
    if (frmOptions::showOptions(this, tabIndex))
        m_commWindows->updateAfterOptionsChanged();
}

void frmMain::showExpertOptions(int tabIndex)
{
    execUserStop();
    if (!MdCommunication::current().communicationStopped())
        return;
    if (frmExpertOptions::showExpertOptions(this, tabIndex))
        m_commWindows->updateAfterOptionsChanged();
}
