/*
 * Forwards the communication windows' calls to the engine, and the display-mode panel to the main
 * window. The engine is looked up through MdCommunication::current() at each call and not kept, so
 * one must be installed whenever an engine method runs.
 */
#include "ui/MainWindowCommHost.h"

#include "comm/MdCommunication.h"
#include "ui/frmMain.h"

bool MainWindowCommHost::commStopped() const
{
    return MdCommunication::current().communicationStopped();
}

bool MainWindowCommHost::keyboardConsoleOn() const
{
    return MdCommunication::current().keyboardConsoleOn;
}

void MainWindowCommHost::enqueueSendSequence(const ClSequence &sequence)
{
    MdCommunication::current().enqueueSendSequence(-1, sequence);
}

void MainWindowCommHost::stopCommunication()
{
    MdCommunication::current().stopCommunication();
}

void MainWindowCommHost::markCycleStart()
{
    MdCommunication::current().markCycleStart();
}

void MainWindowCommHost::updateLoadMonitor()
{
    MdCommunication::current().updateLoadMonitor();
}

bool MainWindowCommHost::displayTooSlow() const
{
    return MdCommunication::current().displayTooSlow;
}

void MainWindowCommHost::resetLoadMonitor()
{
    MdCommunication::current().resetLoadMonitor();
}

// The only call that uses m_window, which is why the window has to outlive this host.
void MainWindowCommHost::setDisplayModePanel(const QString &toolTip, bool warning)
{
    m_window.setDisplayModePanel(toolTip, warning);
}
