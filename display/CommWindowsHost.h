#pragma once

class ClSequence;
class QString;

// What the communication windows need of the engine and of the main window's status bar; the
// main window implements it over the engine's module state, tests with a recording fake. GUI
// thread only.
class CommWindowsHost
{
public:
    virtual ~CommWindowsHost() = default;

    virtual bool commStopped() const = 0;
    virtual bool keyboardConsoleOn() const = 0;
    // Queues an unnamed sequence for sending (text pasted into a window while the keyboard
    // console is on).
    virtual void enqueueSendSequence(const ClSequence &sequence) = 0;
    // Stops communication (the link that enables a disabled window mode).
    virtual void stopCommunication() = 0;

    // The display load monitor: a window refresh is one cycle.
    virtual void markCycleStart() = 0;
    virtual void updateLoadMonitor() = 0;
    virtual bool displayTooSlow() const = 0;
    virtual void resetLoadMonitor() = 0;

    // The display-mode panel of the status bar: the overload warning as its tool tip, or its
    // normal tip with the warning off.
    virtual void setDisplayModePanel(const QString &toolTip, bool warning) = 0;
};
