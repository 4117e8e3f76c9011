#pragma once

#include "comm/WildcardDialogService.h"

#include <QPointer>
#include <QWidget>

// The send engine's wildcard question answered by the wildcard dialog
// (frmSendSequenceParameter): a fresh dialog for every send, modal over the owner. GUI thread
// only.
class WildcardParameterDialog final : public WildcardDialogService
{
public:
    // owner: the main window; the dialog is centred on it.
    explicit WildcardParameterDialog(QWidget *owner)
        : m_owner(owner)
    {
    }

    bool fillInWildcards(const ClSequence &originalSeq, ClSequence &expandedSeq) override;

private:
    QPointer<QWidget> m_owner;
};
