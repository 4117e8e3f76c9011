#pragma once

#include <cstdint>

// What a sequence editor asks of the window that opened it, beyond the main window's services:
// the list pane of its sequences shows a changed or an added sequence, and the options dialog
// opens on a tab. The program's main window implements it; tests record the calls. GUI thread
// only.
class SequenceEditorHost
{
public:
    virtual ~SequenceEditorHost() = default;

    // The pane's row of the sequence at index shows the record anew.
    virtual void updateRow(int16_t index) = 0;
    // The record at index, the last one, gets its row at the end of the pane.
    virtual void addRow(int16_t index) = 0;
    // False when the program has no options dialog to show; the editor then offers no link to it.
    virtual bool optionsAvailable() const = 0;
    // Shows the options dialog modally on tab (1-based).
    virtual void showOptions(int tab) = 0;
};
