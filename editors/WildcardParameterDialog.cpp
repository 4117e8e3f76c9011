/*
 * Runs the parameter dialog modally for one sequence; expandedSeq is written only on success and
 * otherwise stays untouched.
 */
#include "editors/WildcardParameterDialog.h"

#include "editors/frmSendSequenceParameter.h"

bool WildcardParameterDialog::fillInWildcards(const ClSequence &originalSeq, ClSequence &expandedSeq)
{
    frmSendSequenceParameter dialog(m_owner);
    dialog.originalSeq.copyFrom(originalSeq);
    dialog.exec();
    if (!dialog.success())
        return false;
    expandedSeq.copyFrom(dialog.expandedSeq());
    return true;
}
