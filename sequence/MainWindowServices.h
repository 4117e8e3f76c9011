#pragma once

#include <QString>
#include <cstdint>

// The main window's operations and fields that the sequence lists, the communication engine and
// the display call. The main window implements this interface; until it is installed (and in
// tests) a do-nothing instance answers. GUI thread only.
class MainWindowServices
{
public:
    virtual ~MainWindowServices() = default;

    // False after the main window loaded; set by the main loop once it runs.
    virtual bool mainLoopStarted() const = 0;
    virtual void setMainLoopStarted(bool started) = 0;
    // Kept by the find dialog while it is loaded.
    virtual bool nonmodalFindFormVisible() const = 0;
    virtual void setNonmodalFindFormVisible(bool visible) = 0;
    // The overload warning of the status bar is on.
    virtual bool displayTooSlowShown() const = 0;
    virtual void setDisplayTooSlowShown(bool shown) = 0;
    virtual bool projectModified() const = 0;

    // Refreshes menus, toolbar, status bar and captions from the current state.
    virtual void setMainScreenDisplayStatus() = 0;
    // At most every 0.1 s: the modem-line lamps and, while communication runs, the others.
    virtual void updateAdditionalIndicators() = 0;
    // Copies the output rendered since the last pass into the communication windows.
    virtual void copyCommWindowBuffers() = 0;
    // The main window's caption; the title of the boxes that speak for it.
    virtual QString caption() const = 0;
    // Leaves a command ("Clean", "Find", "Options", "ProjectSettings", "ProjectSettings2") for
    // executeToolbarCommand, which the idle pass runs.
    virtual void setPendingCommand(const QString &command) = 0;
    // Takes the pending command, clears it and runs it; nothing when none is pending.
    virtual void executeToolbarCommand() = 0;
    // Switches the sequence lists and editors to the representation.
    virtual void setSequencesDisplayMode(int16_t &representation) = 0;
    // Refreshes the expert-option link of the main window.
    virtual void setAdditionalClickLabels() = 0;
    // Stops the communication on the user's request.
    virtual void execUserStop() = 0;
    // Translates and sends the key while the keyboard console is on.
    virtual void keyboardConsoleKeyDown(int16_t &keyCode, int16_t &shift) = 0;
    // Stores the find dialog's state and closes it when it is shown.
    virtual void closeFindDialog() = 0;
    // Shows the find dialog non-modally; only while communication is stopped.
    virtual void mnuEditFindSequence_Click() = 0;
    // Ends periodic sending of every send sequence and redraws their rows.
    virtual void resetRepeatSend() = 0;
    // Marks the project modified and enables saving while communication is stopped.
    virtual void EnableSave() = 0;
    // Redraws the send-sequence list; nothing before the main window is loaded.
    virtual void RefreshSendSeqList1() = 0;
    // Redraws the receive-sequence list, renewing every answer name on the way.
    virtual void RefreshReceiveSeqList1() = 0;
    virtual void mnuToolsStartSnapshotMode_Click() = 0;
    virtual void mnuToolsStopSnapshotMode_Click() = 0;
    virtual void mnuToolsStartLogging_Click() = 0;
    virtual void mnuToolsStopLogging_Click() = 0;
    // Shows the documentation of a sequence; -1, -1 shows the project documentation.
    virtual void showSequenceDoc(int16_t sendIndex, int16_t receiveIndex) = 0;

    // The installed main window, else the do-nothing instance.
    static MainWindowServices &current();
    // Non-owning; nullptr restores the do-nothing instance.
    static void install(MainWindowServices *services);
};

// Keeps the fields and does nothing else. Tests derive from it to record the calls they expect.
class NullMainWindowServices : public MainWindowServices
{
public:
    bool mainLoopStarted() const override { return m_mainLoopStarted; }
    void setMainLoopStarted(bool started) override { m_mainLoopStarted = started; }
    bool nonmodalFindFormVisible() const override { return m_nonmodalFindFormVisible; }
    void setNonmodalFindFormVisible(bool visible) override { m_nonmodalFindFormVisible = visible; }
    bool displayTooSlowShown() const override { return m_displayTooSlowShown; }
    void setDisplayTooSlowShown(bool shown) override { m_displayTooSlowShown = shown; }
    bool projectModified() const override { return false; }

    void setMainScreenDisplayStatus() override { }
    void updateAdditionalIndicators() override { }
    void copyCommWindowBuffers() override { }
    QString caption() const override { return QStringLiteral("Tessaline"); }
    void setPendingCommand(const QString &) override { }
    void executeToolbarCommand() override { }
    void setSequencesDisplayMode(int16_t &) override { }
    void setAdditionalClickLabels() override { }
    void execUserStop() override { }
    void keyboardConsoleKeyDown(int16_t &, int16_t &) override { }
    void closeFindDialog() override { }
    void mnuEditFindSequence_Click() override { }
    void resetRepeatSend() override { }
    void EnableSave() override { }
    void RefreshSendSeqList1() override { }
    void RefreshReceiveSeqList1() override { }
    void mnuToolsStartSnapshotMode_Click() override { }
    void mnuToolsStopSnapshotMode_Click() override { }
    void mnuToolsStartLogging_Click() override { }
    void mnuToolsStopLogging_Click() override { }
    void showSequenceDoc(int16_t, int16_t) override { }

private:
    bool m_mainLoopStarted = false;
    bool m_nonmodalFindFormVisible = false;
    bool m_displayTooSlowShown = false;
};
