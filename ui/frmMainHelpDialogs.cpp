// The main window's Help menu dialogs: about and welcome.

#include "project/settings/ProgramSettings.h"
#include "ui/frmAbout.h"
#include "ui/frmMain.h"
#include "ui/frmWelcome.h"

void frmMain::mnuHelpAbout_Click()
{
    frmAbout dialog(this);
    dialog.exec();
}

void frmMain::showWelcome()
{
    frmWelcome dialog(this);
    dialog.exec();
}

// The dialog itself only ever switches the welcome off again.
void frmMain::mnuHelpWelcome_Click()
{
    ProgramSettings::skipWelcomeScreen = false;
    showWelcome();
}
