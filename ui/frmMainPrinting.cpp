// The main window's print commands.

#include "comm/MdCommunication.h"
#include "display/MdPrint.h"
#include "ui/frmMain.h"

#include <QAction>

// Hands the two print jobs to MdPrint, the project's notes as a callback and the communication as
// its windows, and enables their menu items only while communication is stopped.
void frmMain::mnuFilePrintProject_Click()
{
    MdPrint::printProject([this] { return compileNotesDocument(); });
}

void frmMain::mnuFilePrintCommunication_Click()
{
    MdPrint::printCommunication(*m_commWindows);
}

void frmMain::updatePrintEnabled()
{
    const bool stopped = MdCommunication::current().communicationStopped();
    for (QAction *item : { m_mnuFilePrintProject, m_mnuFilePrintCommunication })
        if (item != nullptr)
            item->setEnabled(stopped);
}
