#pragma once

#include <cstdint>
#include <memory>

class SequenceEditorHost;
class frmMain;

// The main window's two sequence editors: opens the send or the receive editor modally over the
// main window on a sequence, and shows what they commit in the main window's list panes.
// GUI thread only.
class ProgramSequenceEditors final
{
public:
    explicit ProgramSequenceEditors(frmMain &mainWindow);
    ~ProgramSequenceEditors();

    // Hands both editors to the main window's pending commands.
    void install();
    void editSendSequence(int16_t index);
    void editReceiveSequence(int16_t index);

private:
    frmMain &m_mainWindow;
    std::unique_ptr<SequenceEditorHost> m_sendRows;
    std::unique_ptr<SequenceEditorHost> m_receiveRows;
};
