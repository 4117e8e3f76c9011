#pragma once

#include "editors/SequenceEditorDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// "Edit Send Sequence": defines, changes, browses and deletes the project's send sequences:
// name, sequence, periodic sending with its interval in seconds, the checksum and each
// sequence's documentation. A sequence that gains wildcards can no longer be an automatic
// answer: applying it asks first and then takes it out of the receive sequences' answers.
// Opens on modSequenceManagement::sendEditorIndex. GUI thread only.
class frmEditAction final : public SequenceEditorDialog
{
    Q_OBJECT

public:
    frmEditAction(SequenceEditorHost &host, QWidget *owner);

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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRepeatPage(QWidget *page);
    void updateRepeatControls();
    // The interval check; a refusal shows its message.
    bool txtInterval_Validate();
    // With wildcards the sequence can answer no receive sequence: asks when it does.
    bool confirmWildcards(int16_t index, const ClSequence &sequence);
    bool commitNewRow(int16_t index);

    QCheckBox *m_chkRepeat = nullptr;
    QLabel *m_labInterval[2] = {};
    QLineEdit *m_txtInterval = nullptr;
};
