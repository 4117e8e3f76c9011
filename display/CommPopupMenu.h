#pragma once

// Which items of a communication window's popup menu are enabled; "Select All", "Find" and
// "Clear" always are.
struct CommPopupMenuState
{
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool del = false;
};

inline CommPopupMenuState commPopupMenuState(bool selectionEmpty, bool commStopped)
{
    return { !selectionEmpty && commStopped, !selectionEmpty, commStopped, !selectionEmpty && commStopped };
}
