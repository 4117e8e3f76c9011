#pragma once

#include "display/CommWindowsHost.h"

class frmMain;

// The communication windows' view of the engine (run state, keyboard console, send queue, load
// monitor) over the installed MdCommunication, and of the main window's status bar. GUI thread
// only.
class MainWindowCommHost final : public CommWindowsHost
{
public:
    // The window must outlive the host.
    explicit MainWindowCommHost(frmMain &window)
        : m_window(window)
    {
    }

    bool commStopped() const override;
    bool keyboardConsoleOn() const override;
    void enqueueSendSequence(const ClSequence &sequence) override;
    void stopCommunication() override;
    void markCycleStart() override;
    void updateLoadMonitor() override;
    bool displayTooSlow() const override;
    void resetLoadMonitor() override;
    void setDisplayModePanel(const QString &toolTip, bool warning) override;

private:
    frmMain &m_window;
};
