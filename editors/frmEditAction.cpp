/*
 * Supplies the send-sequence half of a sequence editor on top of SequenceEditorDialog. The
 * overrides give the base the index, count, name and sequence of a record, and displayFields fills
 * the controls from it. applySequence goes the other way: it checks the interval, settles
 * wildcards against automatic answers, and then writes the record. The index may equal
 * sendSeqCount, which means a new, empty slot; commitNewRow turns that slot into a list entry.
 * Index, list and count live in modSequenceManagement, and no member here caches them.
 */
#include "editors/frmEditAction.h"

#include "editors/EditSequence.h"
#include "editors/SequenceEditorHost.h"
#include "platform/HelpTopics.h"
#include "platform/widgets/FieldValidator.h"
#include "platform/widgets/NamedControls.h"
#include "platform/widgets/NumericKeyFilter.h"
#include "sequence/MainWindowServices.h"
#include "sequence/RepeatInterval.h"
#include "sequence/SequenceCodec.h"
#include "sequence/modSequenceManagement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using namespace modSequenceManagement;

// The values are tab positions, so they must follow the order of the titles passed to Form in the
// constructor.
enum Page { repeatPage = 0, checksumPage };
constexpr int32_t wildcardQuestionHelpTopic = HelpTopics::wildcardsInAnswer;

// Does no range check. An index equal to sendSeqCount has to work, because applySequence fills the
// new slot before it is counted.
SendSequenceRecord &recordAt(int16_t index)
{
    return sendSeqList[std::size_t(index)];
}

} // namespace

frmEditAction::frmEditAction(SequenceEditorHost &host, QWidget *owner)
    : SequenceEditorDialog(
        Form {
            QStringLiteral("frmEditAction"),
            QStringLiteral("Edit Send Sequence"),
            QStringLiteral("txtActionName"),
            QStringLiteral("lblActionID"),
            QStringLiteral("3 - Additional Settings"),
            QStringLiteral("tbsSettings"),
            QStringLiteral("picSettings"),
            { QStringLiteral("Repeat"), QStringLiteral("Checksum") },
            HelpTopics::sendSequenceEditor,
            Common_Function::sendSeqAllowedSpecialChars(),
        },
        host, owner)
{
    buildRepeatPage(page(repeatPage));
    buildChecksumPage(page(checksumPage), nullptr);
    // clicked fires for the user's clicks but not for setChecked, so showing a record does not
    // mark it modified; displayFields therefore calls updateRepeatControls itself.
    connect(m_chkRepeat, &QCheckBox::clicked, this, [this] {
        markModified();
        updateRepeatControls();
    });
    connect(m_txtInterval, &QLineEdit::textChanged, this, &frmEditAction::markModified);
    fieldValidator().addField(m_txtInterval, [this] { return txtInterval_Validate(); });
    // Comes last because displayFields uses the controls built above.
    load();
}

bool frmEditAction::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows a refused key before the box sees it; other events go on to the
    // base.
    if (watched == m_txtInterval && event->type() == QEvent::KeyPress
        && !numericKeyAccepted(*static_cast<QKeyEvent *>(event)))
        return true;
    return SequenceEditorDialog::eventFilter(watched, event);
}

void frmEditAction::buildRepeatPage(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    m_chkRepeat = named(
        new QCheckBox(
            QStringLiteral("Send periodically  (if not sent as an automatic answer to a receive sequence)"),
            page),
        QStringLiteral("chkRepeat"));
    column->addWidget(m_chkRepeat);
    auto *row = new QHBoxLayout;
    m_labInterval[0]
        = named(new QLabel(QStringLiteral("Repeat sequence every "), page), QStringLiteral("labInterval_0"));
    m_txtInterval = named(new QLineEdit(page), QStringLiteral("txtInterval"));
    // Limits the box to the width of ten zeros in its own font. This is a limit on size, not on
    // the number of characters.
    m_txtInterval->setMaximumWidth(
        m_txtInterval->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    m_labInterval[1] = named(new QLabel(QStringLiteral("seconds"), page), QStringLiteral("labInterval_1"));
    row->addWidget(m_labInterval[0]);
    row->addWidget(m_txtInterval);
    row->addWidget(m_labInterval[1]);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
}

// Greys the interval box and the labels on both sides of it. The text stays, and applySequence
// still checks and stores it when repeating is off.
void frmEditAction::updateRepeatControls()
{
    const bool repeat = m_chkRepeat->isChecked();
    m_labInterval[0]->setEnabled(repeat);
    m_labInterval[1]->setEnabled(repeat);
    m_txtInterval->setEnabled(repeat);
}

bool frmEditAction::txtInterval_Validate()
{
    QString text = m_txtInterval->text();
    // check works on a local copy of the text and may change it; the box is rewritten just when
    // the copy differs, which avoids a needless textChanged.
    const bool accepted = RepeatInterval::check(text);
    if (text != m_txtInterval->text())
        m_txtInterval->setText(text);
    if (!accepted) {
        MessageBoxRequest box;
        box.text = QStringLiteral("Illegal value. Please correct.");
        box.icon = MsgBoxIcon::exclamation;
        box.title = windowTitle();
        MessageBoxService::current().show(box);
    }
    return accepted;
}

// Returns the shared index itself, not a copy, so a change made through the reference moves
// sendEditorIndex.
int16_t &frmEditAction::editorIndex() const
{
    return sendEditorIndex;
}

int16_t frmEditAction::sequenceCount() const
{
    return sendSeqCount;
}

void frmEditAction::clampIndex(int16_t &index) const
{
    clampSendSeqIndex(index);
}

const QString &frmEditAction::recordName(int16_t index) const
{
    return recordAt(index).name;
}

const ClSequence &frmEditAction::recordSequence(int16_t index) const
{
    return recordAt(index).sequence;
}

void frmEditAction::displayFields(int16_t index)
{
    const SendSequenceRecord &record = recordAt(index);
    m_chkRepeat->setChecked(record.repeat > 0);
    m_txtInterval->setText(RepeatInterval::secondsText(record.repeatInterval));
    checksumCombo()->setEditText(record.checksumSpec);
    updateChecksumPreview();
    updateRepeatControls();
}

// Returns false when the entry is refused: a bad interval, a declined wildcard question or a full
// list. The record is written after the first two checks, so those refusals leave it as it was.
bool frmEditAction::applySequence()
{
    const int16_t index = editorIndex();
    const ClSequence scratch = editor()->sequence();
    if (!txtInterval_Validate())
        return false;
    // A name of blanks alone counts as empty. With 5 sequences, clearing name and sequence at
    // index 2 deletes that entry, while the same at index 5 is an unused new slot and stores
    // nothing.
    const bool defined = !nameBox()->text().trimmed().isEmpty() || scratch.size() > 0;
    if (!defined) {
        if (index >= sendSeqCount)
            return true; // an empty new slot: nothing to store
        deleteAction(index, true);
        displaySequence(index);
        MainWindowServices::current().EnableSave();
        return true;
    }
    // Must be read before confirmWildcards, which can detach this sequence from the receive
    // sequences. The remembered result decides below whether their list is refreshed.
    const bool answers = updateAnswerName(index);
    if (!confirmWildcards(index, scratch))
        return false;
    SendSequenceRecord &record = recordAt(index);
    record.sequence.copyFrom(scratch);
    record.name = nameBox()->text();
    record.repeat = m_chkRepeat->isChecked() ? 1 : 0;
    record.repeatInterval = RepeatInterval::milliseconds(m_txtInterval->text());
    record.checksumSpec = checksumSpecToStore();
    record.documentation = documentationToStore();
    if (index < sendSeqCount) {
        host().updateRow(index);
        if (answers)
            MainWindowServices::current().RefreshReceiveSeqList1();
    } else if (!commitNewRow(index)) {
        return false;
    }
    MainWindowServices::current().EnableSave();
    return true;
}

// Returns true when the sequence may be stored. Without wildcards there is nothing to ask; with
// them, the question appears if a receive sequence answers with this one, and Cancel returns
// before any answer is changed.
bool frmEditAction::confirmWildcards(int16_t index, const ClSequence &sequence)
{
    if (!sequence.containsWildcards())
        return true;
    if (updateAnswerName(index)) {
        MessageBoxRequest box;
        box.text = QStringLiteral("This sequence contains wildcards now. ")
            + QStringLiteral(
                "You cannot use a sequence with wildcards as an automatic answer for a receive sequence "
                "(see 'Actions'). ")
            + QStringLiteral(
                "Press OK to use wildcards and remove this sequence from the receive sequence answers.");
        box.buttons = MsgBoxButtons::okCancel;
        box.defaultButton = 1;
        box.icon = MsgBoxIcon::exclamation;
        box.title = windowTitle();
        box.helpTopic = wildcardQuestionHelpTopic;
        if (MessageBoxService::current().show(box) != MsgBoxResult::ok)
            return false;
    }
    // Sets the answers that point at this sequence to -1, the value for no answer.
    replaceAnswerIndex(index, -1, true);
    return true;
}

bool frmEditAction::commitNewRow(int16_t index)
{
    // applySequence has already written the record into the slot, so a full list means clearing it
    // again. The false result also keeps applySequence from calling EnableSave.
    if (!canAddSendSeq()) {
        // The dialog keeps what was entered; the slot stays empty.
        initSendSeqRecord(recordAt(index));
        return false;
    }
    sendSeq_addNewElement();
    host().addRow(index);
    enableDelete();
    return true;
}

// Builds the question without showing it or deleting anything. The longer text warns that receive
// sequences would lose their answer.
MessageBoxRequest frmEditAction::deleteQuestion(int16_t index) const
{
    MessageBoxRequest box;
    box.text = updateAnswerName(index)
        ? QStringLiteral(
            "Deleting a sequence cannot be undone. Besides, one or several Receive Sequences use this "
            "Send Sequence as an automatic answer. Are you sure to delete this sequence?")
        : QStringLiteral("Deleting a sequence cannot be undone. Are you sure to delete this sequence?");
    return box;
}

void frmEditAction::deleteSequence(int16_t index)
{
    deleteAction(index, true);
}

// The first argument is the send index and the second the receive index; -1 marks the side that is
// not meant.
void frmEditAction::showDocumentation(int16_t index)
{
    showDocumentationOf(index, -1);
}
