/*
 * Supplies the receive-sequence half of a sequence editor on top of SequenceEditorDialog. The
 * constructor builds the option pages, adapts the answer page to the communication mode and fills
 * the answer list before it loads a record. displayFields copies a record of receiveSeqList into
 * the controls, and applySequence copies them back, then updates, adds or deletes the entry. An
 * index equal to receiveSeqCount means a new slot that is not yet counted. Answers refer to send
 * sequences by index, so this editor also reads sendSeqList and sendSeqCount.
 */
#include "editors/frmEditEvent.h"

#include "editors/EditSequence.h"
#include "editors/SequenceEditorHost.h"
#include "platform/HelpTopics.h"
#include "platform/ProgramInfo.h"
#include "platform/widgets/NamedControls.h"
#include "platform/widgets/WrappingButton.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"
#include "sequence/SequenceCodec.h"
#include "sequence/ShellFunctions.h"
#include "sequence/modSequenceManagement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using namespace modSequenceManagement;

// The values are tab positions and must follow the order of the five titles passed to Form.
enum Page { answerPage = 0, commentPage, triggerPage, stopPage, checksumPage };
constexpr int32_t monitoringMode = 1;
// Doubles as the item data of "No Answer" and as the stored answerIndex, so findData selects that
// entry for a record without an answer.
constexpr int noAnswer = -1;

// Does no range check. An index equal to receiveSeqCount has to work, because applySequence writes
// the new slot before commitNewRow counts it.
ReceiveSequenceRecord &recordAt(int16_t index)
{
    return receiveSeqList[std::size_t(index)];
}

// Flags are stored as 1 or 0; displayFields reads a value above 0 as checked.
int16_t checkState(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

frmEditEvent::frmEditEvent(SequenceEditorHost &host, QWidget *owner)
    : SequenceEditorDialog(
        Form {
            QStringLiteral("frmEditEvent"),
            QStringLiteral("Edit Receive Sequence"),
            QStringLiteral("txtEventName"),
            QStringLiteral("lblEventID"),
            QStringLiteral("3 - Action"),
            QStringLiteral("tbsEvent"),
            QStringLiteral("picOptions"),
            { QStringLiteral("Answer"), QStringLiteral("Comment"), QStringLiteral("Trigger"),
                QStringLiteral("Stop"), QStringLiteral("Checksum") },
            HelpTopics::receiveSequenceEditor,
            QLatin1Char('R') + Common_Function::receiveSeqAllowedSpecialChars(),
        },
        host, owner)
{
    buildAnswerPage(page(answerPage));
    buildCommentPage(page(commentPage));
    buildTriggerPage(page(triggerPage));
    buildStopPage(page(stopPage));
    m_comboValidation = named(new QComboBox(page(checksumPage)), QStringLiteral("comboValidation"));
    // The position is what the record stores as checksumValidation: 0 for checksum OK, 1 for
    // wrong, 2 for both. Reordering the texts would change the meaning of stored records.
    m_comboValidation->addItems({ QStringLiteral("Detect Checksum OK"), QStringLiteral("Checksum Wrong"),
        QStringLiteral("Both OK/Wrong") });
    m_comboValidation->setToolTip(
        QStringLiteral("Sequence should be detected if checksum correct? or checksum wrong?"));
    buildChecksumPage(page(checksumPage), m_comboValidation);

    for (QLineEdit *box : { nameBox(), m_txtComment })
        connect(box, &QLineEdit::textChanged, this, &frmEditEvent::markModified);
    // currentIndexChanged also fires when code changes the selection, unlike the clicked signal
    // used for the check boxes below.
    for (QComboBox *combo : { m_comboAnswer, m_comboValidation })
        connect(combo, &QComboBox::currentIndexChanged, this, &frmEditEvent::markModified);
    for (QCheckBox *box : { m_chkLineBreakAfterComment, m_chkTimeStampAfterComment, m_chkTrigger, m_chkStop })
        connect(box, &QCheckBox::clicked, this, &frmEditEvent::markModified);

    // Has to precede fillAnswerList: clearing the combo and adding its first item change the
    // selection, and that signal is already connected to markModified.
    setLoading(true);
    showAnswerPageForMode();
    fillAnswerList();
    load();
}

void frmEditEvent::buildAnswerPage(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    m_labSendOut = new QLabel(QStringLiteral("Send out the following sequence:"), page);
    column->addWidget(m_labSendOut);
    m_comboAnswer = named(new QComboBox(page), QStringLiteral("ComboAnswer"));
    column->addWidget(m_comboAnswer);
    m_labActionsWithoutWildcards = named(
        new QLabel(
            QStringLiteral("Only send sequences without any wildcards are valid as an automatic answer."),
            page),
        QStringLiteral("labActionsWithoutWildcards"));
    m_labSendAnswerNotPossible
        = named(new QLabel(QStringLiteral("Sending answers is not possible with the currently "
                                          "selected communication mode (receive only)."),
                    page),
            QStringLiteral("labSendAnswerNotPossible"));
    // Both notes are long and wrap. They share the page, and showAnswerPageForMode leaves one of
    // them visible.
    for (QLabel *note : { m_labActionsWithoutWildcards, m_labSendAnswerNotPossible }) {
        note->setWordWrap(true);
        column->addWidget(note);
    }
    // Link and text sit in a widget of their own so that a single setVisible hides the whole row.
    m_scriptingRow = new QWidget(page);
    auto *scripting = new QHBoxLayout(m_scriptingRow);
    scripting->setContentsMargins(0, 0, 0, 0);
    auto *link = linkLabel(
        QStringLiteral("Use Tessaline Scripting"), QStringLiteral("labWebScripting2"), m_scriptingRow);
    connect(link, &QLabel::linkActivated, this,
        [] { Common_Function::shellOpen(QString::fromUtf8(ProgramInfo::upgradeWebAddress)); });
    scripting->addWidget(link);
    scripting->addWidget(new QLabel(
        QStringLiteral("for flexible answers and simulating random/variable data"), m_scriptingRow));
    scripting->addStretch(1);
    column->addWidget(m_scriptingRow);
    column->addStretch(1);
}

void frmEditEvent::buildCommentPage(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    column->addWidget(
        new QLabel(QStringLiteral("Insert the following comment into the communication window:"), page));
    m_txtComment = named(new QLineEdit(page), QStringLiteral("TxtComment"));
    column->addWidget(m_txtComment);
    m_chkLineBreakAfterComment = named(
        new QCheckBox(
            QStringLiteral("Additional line break after the comment / begin new line after comment"), page),
        QStringLiteral("ChkLineBreakAfterComment"));
    m_chkTimeStampAfterComment
        = named(new QCheckBox(QStringLiteral("Additional time stamp after the comment"), page),
            QStringLiteral("ChkTimeStampAfterComment"));
    column->addWidget(m_chkLineBreakAfterComment);
    column->addWidget(m_chkTimeStampAfterComment);
    column->addStretch(1);
}

void frmEditEvent::buildTriggerPage(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    column->addWidget(new QLabel(QStringLiteral("Tessaline Snapshot Mode"), page));
    // A plain QCheckBox does not wrap its text, and this one is too long for a single line.
    m_chkTrigger
        = named(new WrappingCheckBox(
                    QStringLiteral("Use this sequence as a trigger for the snapshot: If the sequence "
                                   "appears in the communication data received, Tessaline will "
                                   "create a snapshot of this data in the communication window. "),
                    page),
            QStringLiteral("chkTrigger"));
    column->addWidget(m_chkTrigger);
    column->addStretch(1);
}

void frmEditEvent::buildStopPage(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    m_chkStop = named(
        new QCheckBox(
            QStringLiteral("Stop communication, if this sequence appears in the serial data received."),
            page),
        QStringLiteral("chkStop"));
    column->addWidget(m_chkStop);
    column->addStretch(1);
}

// In receive-only mode the answer list is disabled but keeps its selection, so applySequence still
// stores the record's answer. The mode is read once, when the dialog is built.
void frmEditEvent::showAnswerPageForMode()
{
    const bool answersPossible = ProgramSettings::commSettings.CommType != monitoringMode;
    m_labSendOut->setEnabled(answersPossible);
    m_comboAnswer->setEnabled(answersPossible);
    m_labSendAnswerNotPossible->setVisible(!answersPossible);
    m_labActionsWithoutWildcards->setVisible(answersPossible);
    m_scriptingRow->setVisible(answersPossible);
}

// Lists the send sequences that may serve as answers. Rows and send indexes drift apart as soon as
// one is left out, so each item carries its index as data: if sequences 0 and 1 of three have
// wildcards, row 0 holds -1 and row 1 holds 2.
void frmEditEvent::fillAnswerList()
{
    m_comboAnswer->clear();
    m_comboAnswer->addItem(QStringLiteral("No Answer"), noAnswer);
    for (int16_t index = 0; index < sendSeqCount; ++index) {
        const SendSequenceRecord &send = sendSeqList[std::size_t(index)];
        // The number is filled in before the name, so a percent sign in the name is not taken for
        // a placeholder.
        if (!send.sequence.containsWildcards())
            m_comboAnswer->addItem(QStringLiteral("%1:  %2").arg(index).arg(send.name), index);
    }
}

// Returns the shared index itself, so a change made through the reference moves
// receiveEditorIndex.
int16_t &frmEditEvent::editorIndex() const
{
    return receiveEditorIndex;
}

int16_t frmEditEvent::sequenceCount() const
{
    return receiveSeqCount;
}

void frmEditEvent::clampIndex(int16_t &index) const
{
    clampReceiveSeqIndex(index);
}

const QString &frmEditEvent::recordName(int16_t index) const
{
    return recordAt(index).name;
}

const ClSequence &frmEditEvent::recordSequence(int16_t index) const
{
    return recordAt(index).sequence;
}

// Needs the answer list to be filled, since the answer is looked up by the item data and not by
// its row.
void frmEditEvent::displayFields(int16_t index)
{
    const ReceiveSequenceRecord &record = recordAt(index);
    // An answer the list does not offer (a send sequence with wildcards, or none at that index)
    // selects nothing, so that no other record's answer stays selected; Apply keeps the
    // record's own answer until the user picks one.
    m_comboAnswer->setCurrentIndex(m_comboAnswer->findData(int(record.answerIndex)));
    m_txtComment->setText(record.comment);
    m_chkLineBreakAfterComment->setChecked(record.lineBreakAfterComment > 0);
    m_chkTimeStampAfterComment->setChecked(record.timeStampAfterComment > 0);
    m_chkTrigger->setChecked(record.snapshotTrigger > 0);
    m_chkStop->setChecked(record.stopCommunication > 0);
    checksumCombo()->setEditText(record.checksumSpec);
    m_comboValidation->setCurrentIndex(record.checksumValidation);
}

// Returns false just when a new sequence finds the list full. Updating, adding and deleting all
// end in EnableSave; an empty new slot returns true without it, because no entry has changed.
bool frmEditEvent::applySequence()
{
    const int16_t index = editorIndex();
    ReceiveSequenceRecord &record = recordAt(index);
    // The pattern goes into the record first, also on the paths that then delete the entry or
    // leave an empty slot.
    record.sequence.setSequence(editor()->sequence().IntSequence());
    if (isSequenceDefined()) {
        record.name = nameBox()->text();
        // A current index of -1 means displayFields found no matching item. Reading the data then
        // would give 0, which is a real send index, so the stored answer is left alone.
        if (m_comboAnswer->currentIndex() >= 0)
            record.answerIndex = static_cast<int16_t>(m_comboAnswer->currentData().toInt());
        // The kept answer may point past the list. With 3 send sequences, index 2 yields a name,
        // while -1 and 3 yield an empty one.
        const bool answers = record.answerIndex >= 0 && record.answerIndex < sendSeqCount;
        record.answerName = answers ? sendSeqList[std::size_t(record.answerIndex)].name : QString();
        record.comment = m_txtComment->text();
        record.lineBreakAfterComment = checkState(m_chkLineBreakAfterComment);
        record.timeStampAfterComment = checkState(m_chkTimeStampAfterComment);
        record.snapshotTrigger = checkState(m_chkTrigger);
        record.stopCommunication = checkState(m_chkStop);
        record.checksumSpec = checksumSpecToStore();
        record.checksumValidation = static_cast<int16_t>(m_comboValidation->currentIndex());
        record.documentation = documentationToStore();
        if (index < receiveSeqCount)
            host().updateRow(index);
        else if (!commitNewRow(index))
            return false;
    } else if (index < receiveSeqCount) {
        // The entry is deleted when isSequenceDefined denies a sequence already in the list; the
        // display is then reloaded for the same index.
        deleteEvent(index, true);
        displaySequence(index);
    } else {
        return true; // an empty new slot: nothing to store
    }
    MainWindowServices::current().EnableSave();
    return true;
}

bool frmEditEvent::commitNewRow(int16_t index)
{
    // The record is already in the slot at this point, so a full list means resetting it. The
    // false result stops applySequence before EnableSave.
    if (!canAddReceiveSeq()) {
        // The dialog keeps what was entered; the slot stays empty.
        initReceiveSeqRecord(recordAt(index));
        return false;
    }
    receiveSeq_addNewElement();
    host().addRow(index);
    enableDelete();
    return true;
}

// The text is the same for each receive sequence, so the index is not needed.
MessageBoxRequest frmEditEvent::deleteQuestion(int16_t) const
{
    MessageBoxRequest box;
    box.text = QStringLiteral("Deleting a sequence cannot be undone. Are you sure to delete this sequence?");
    return box;
}

void frmEditEvent::deleteSequence(int16_t index)
{
    deleteEvent(index, true);
}

// The send index comes first and is -1 here, since a receive sequence is meant.
void frmEditEvent::showDocumentation(int16_t index)
{
    showDocumentationOf(-1, index);
}
