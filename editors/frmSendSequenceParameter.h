#pragma once

#include "editors/SendSequenceParameterRuns.h"
#include "sequence/ClSequence.h"

#include <QDialog>

class EditSequence;
class QButtonGroup;
class QLabel;
class QPushButton;

// "Send Sequence Parameter": before a send sequence with wildcards goes out, the user fills in
// its runs of "?" and "#" one after the other. Each run is shown between the text before it
// (earlier runs filled in) and the rest of the sequence, and its value is typed in a sequence
// editor that takes data bytes only, at most as many as the run has wildcards and, before Send
// is enabled, at least as many as it has "?". The caller fills originalSeq, shows the dialog
// modally and, when success is set, sends expandedSeq; each send uses a fresh dialog. The
// dialog starts on its first run when it is first shown, never again when it is activated
// anew. GUI thread only.
class frmSendSequenceParameter final : public QDialog
{
    Q_OBJECT

public:
    explicit frmSendSequenceParameter(QWidget *owner);
    // Hands a sequence copied in the editor back to the program's sequence clipboard.
    ~frmSendSequenceParameter() override;

    ClSequence originalSeq;
    const ClSequence &expandedSeq() const { return m_runs.expandedSeq(); }
    bool success() const { return m_runs.success(); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the current run and prepares the editor for its value.
    void presentRun();
    void updateParameterDisplay();
    void EditSequence1_sequenceChanged();
    void cmdSend_Click();
    void OptionEditMode_Click(int index);

    SendSequenceParameterRuns m_runs;
    bool m_loadingForm = true;
    bool m_started = false;
    QLabel *m_labParNo1 = nullptr;
    QLabel *m_labCharsRequired[2] = {};
    QWidget *m_picture1 = nullptr;
    QLabel *m_labSequenceBefore = nullptr;
    QLabel *m_labWildcards = nullptr;
    QLabel *m_labSequenceAfter = nullptr;
    EditSequence *m_editSequence1 = nullptr;
    QPushButton *m_cmdSend = nullptr;
    QButtonGroup *m_optionEditMode = nullptr;
};
