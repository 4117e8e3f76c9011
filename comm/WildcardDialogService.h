#pragma once

#include "sequence/ClSequence.h"

// The send engine's question to the user before a send sequence with wildcards goes out: the
// wildcard dialog, modal with the main window as owner. The editors implement it with their
// dialog; tests script the answer. Until a dialog is installed the answer is "not confirmed",
// so nothing with unfilled wildcards is ever sent. GUI thread only.
class WildcardDialogService
{
public:
    virtual ~WildcardDialogService() = default;

    // Shows originalSeq for the user to fill in; true when the user confirmed with Send, and
    // expandedSeq then holds the sequence with every wildcard filled in.
    virtual bool fillInWildcards(const ClSequence &originalSeq, ClSequence &expandedSeq) = 0;

    static WildcardDialogService &current();
    // Non-owning; nullptr restores the default.
    static void install(WildcardDialogService *service);
};
