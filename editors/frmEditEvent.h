#pragma once

#include "editors/SequenceEditorDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Edit Receive Sequence": defines, changes, browses and deletes the project's receive
// sequences: name, pattern, the automatic answer (a send sequence without wildcards), the
// comment printed on a match with its options, the snapshot trigger, the stop flag and the
// checksum test, and each sequence's documentation. Opens on
// modSequenceManagement::receiveEditorIndex. GUI thread only.
class frmEditEvent final : public SequenceEditorDialog
{
    Q_OBJECT

public:
    frmEditEvent(SequenceEditorHost &host, QWidget *owner);

    bool applySequence() override;

protected:
    int16_t &editorIndex() const override;
    int16_t sequenceCount() const override;
    void clampIndex(int16_t &index) const override;
    const QString &recordName(int16_t index) const override;
    const ClSequence &recordSequence(int16_t index) const override;
    void displayFields(int16_t index) override;
    MessageBoxRequest deleteQuestion(int16_t index) const override;
    void deleteSequence(int16_t index) override;
    void showDocumentation(int16_t index) override;

private:
    void buildAnswerPage(QWidget *page);
    void buildCommentPage(QWidget *page);
    void buildTriggerPage(QWidget *page);
    void buildStopPage(QWidget *page);
    void showAnswerPageForMode();
    void fillAnswerList();
    // Adds the dialog's sequence to the list, or, when the list is full, drops it from the slot.
    bool commitNewRow(int16_t index);

    QLabel *m_labSendOut = nullptr;
    QComboBox *m_comboAnswer = nullptr;
    QLabel *m_labActionsWithoutWildcards = nullptr;
    QLabel *m_labSendAnswerNotPossible = nullptr;
    QWidget *m_scriptingRow = nullptr;
    QLineEdit *m_txtComment = nullptr;
    QCheckBox *m_chkLineBreakAfterComment = nullptr;
    QCheckBox *m_chkTimeStampAfterComment = nullptr;
    QCheckBox *m_chkTrigger = nullptr;
    QCheckBox *m_chkStop = nullptr;
    QComboBox *m_comboValidation = nullptr;
};
