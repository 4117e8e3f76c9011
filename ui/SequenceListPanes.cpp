/*
 * Carries out what the user asks of the two list panes: slots check the row index, stop
 * communication where the request needs it, and pass the work to the sequence routines, the
 * clipboard and the main window services. Requests common to both panes are written once as
 * templates over SendSide and ReceiveSide, which supply the list, the routines and the texts of
 * one pane. In the other direction, the refresh methods rebuild a pane from the global sequence
 * lists. They return at once while the lists are not visible, and setListsVisible makes up for
 * that when the lists appear. Editing only leaves an index and a pending command for the main
 * window.
 */
#include "ui/SequenceListPanes.h"

#include "platform/BusyPointer.h"
#include "platform/MessageBoxService.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/Common_Function.h"
#include "sequence/MainWindowServices.h"
#include "sequence/SequenceClipboard.h"
#include "sequence/modSequenceManagement.h"
#include "ui/ReceiveSeqList.h"
#include "ui/SendSeqList.h"

namespace {

using namespace modSequenceManagement;

// What differs between the send and the receive pane in the requests they share.
struct SendSide
{
    using Record = SendSequenceRecord;
    static int16_t count() { return sendSeqCount; }
    static const Record &record(int16_t index) { return sendSeqList[std::size_t(index)]; }
    static void clamp(int16_t &index) { clampSendSeqIndex(index); }
    // Both panes are passed in and one is picked, so a template gets its pane without knowing
    // which member that is.
    static SeqList &pane(SendSeqList &send, ReceiveSeqList &) { return send; }
    // The first argument takes a send index and the second a receive index, with -1 for the one
    // not meant. ReceiveSide fills them the other way round, and showProjectNotes passes -1 for
    // both.
    static void showDoc(int16_t index) { MainWindowServices::current().showSequenceDoc(index, -1); }
    static void copy(int16_t index) { copySendSeqToClipboard(index, ProgramSettings::sequenceDisplayMode); }
    static void remove(int16_t index) { deleteAction(index, true); }
    static void moveTo(int16_t from, int16_t to) { moveAction(from, to); }
    static bool canAdd() { return canAddSendSeq(); }
    static bool fromClipboard(Record &record)
    {
        return pasteSendSeqFromClipboard(record, ProgramSettings::sequenceDisplayMode);
    }
    static void insert(const Record &record, int16_t index) { InsertAction(record, index, true); }
    // Returned by reference, so that edit and paste can assign to the global through it.
    static int16_t &editorIndex() { return sendEditorIndex; }
    static QString editCommand() { return QStringLiteral("EditSendSeq"); }

    static MessageBoxRequest deleteQuestion(int16_t index)
    {
        MessageBoxRequest box;
        box.title = QStringLiteral("Delete Send Sequence \"%1\"").arg(record(index).name);
        // Receive records refer to send sequences as their answers, not the reverse, so only this
        // side has to choose between two texts.
        box.text = updateAnswerName(index)
            ? QStringLiteral(
                "Deleting a sequence cannot be undone. Besides, one or several Receive Sequences "
                "use this Send Sequence as an automatic answer. Are you sure to delete this sequence?")
            : QStringLiteral(
                "Deleting a Send Sequence cannot be undone. Are you sure to delete this Send Sequence?");
        return box;
    }
};

struct ReceiveSide
{
    using Record = ReceiveSequenceRecord;
    static int16_t count() { return receiveSeqCount; }
    static const Record &record(int16_t index) { return receiveSeqList[std::size_t(index)]; }
    static void clamp(int16_t &index) { clampReceiveSeqIndex(index); }
    static SeqList &pane(SendSeqList &, ReceiveSeqList &receive) { return receive; }
    static void showDoc(int16_t index) { MainWindowServices::current().showSequenceDoc(-1, index); }
    static void copy(int16_t index)
    {
        copyReceiveSeqToClipboard(index, ProgramSettings::sequenceDisplayMode);
    }
    static void remove(int16_t index) { deleteEvent(index, true); }
    static void moveTo(int16_t from, int16_t to) { moveEvent(from, to); }
    static bool canAdd() { return canAddReceiveSeq(); }
    static bool fromClipboard(Record &record)
    {
        return pasteReceiveSeqFromClipboard(record, ProgramSettings::sequenceDisplayMode);
    }
    static void insert(const Record &record, int16_t index) { InsertEvent(record, index, true); }
    static int16_t &editorIndex() { return receiveEditorIndex; }
    static QString editCommand() { return QStringLiteral("EditReceiveSeq"); }

    static MessageBoxRequest deleteQuestion(int16_t index)
    {
        MessageBoxRequest box;
        box.title = QStringLiteral("Delete Receive Sequence \"%1\"").arg(record(index).name);
        box.text = QStringLiteral(
            "Deleting a Receive Sequence cannot be undone. Are you sure to delete this Receive Sequence?");
        return box;
    }
};

// The request's index brought into the list; false for the new-sequence row, which has no
// sequence to send, copy, cut, delete or move.
template <class Side> bool definedIndex(int16_t &index)
{
    // The clamp writes to the caller's variable, so the caller goes on with the corrected index.
    // With 5 sequences, an index of 4 after the clamp gives true, and 5, the new-sequence row,
    // gives false.
    Side::clamp(index);
    return index < Side::count();
}

void stopCommunication()
{
    MainWindowServices::current().execUserStop();
}

void showProjectNotes()
{
    MainWindowServices::current().showSequenceDoc(-1, -1);
}

// Updates while a pane is rebuilt are drawn once at the end, with the busy pointer meanwhile.
class PaneRebuild
{
public:
    // The position is read before clearList empties the pane, as it could not be found afterwards.
    // Updates go off before the clearing, so the empty pane is not painted.
    explicit PaneRebuild(SeqList &pane)
        : m_pane(pane)
        , m_position(pane.savePosition())
    {
        m_pane.setUpdatesEnabled(false);
        m_pane.clearList();
    }
    ~PaneRebuild()
    {
        // The caller's loop runs within the lifetime of this object, so the rows are back by now.
        // The position is restored while updates are still off, and the pane is then painted once,
        // already in place.
        m_pane.restorePosition(m_position);
        m_pane.setUpdatesEnabled(true);
    }
    // A copy would restore the position and switch updates on a second time, possibly before the
    // rows are complete.
    PaneRebuild(const PaneRebuild &) = delete;
    PaneRebuild &operator=(const PaneRebuild &) = delete;

private:
    // Declared first, so it is made before the position is saved and destroyed after the
    // destructor body has finished with the pane.
    BusyPointer m_busy;
    SeqList &m_pane;
    int16_t m_position;
};

} // namespace

SequenceListPanes::SequenceListPanes(SendSeqList &sendList, ReceiveSeqList &receiveList, QObject *parent)
    : QObject(parent)
    , m_sendList(sendList)
    , m_receiveList(receiveList)
{
    connectRequests();
}

void SequenceListPanes::connectRequests()
{
    using P = SequenceListPanes;
    SendSeqList *send = &m_sendList;
    // The send request belongs to the send list and the active change to the receive list; the
    // other seven are reached through the common base SeqList. Each pane has its own slots, which
    // is how a request is tied to its side.
    connect(send, &SendSeqList::sendRequested, this, &P::SendSeqList1_sendRequested);
    connect(send, &SeqList::editRequested, this, &P::SendSeqList1_editRequested);
    connect(send, &SeqList::selectionChanged, this, &P::SendSeqList1_selectionChanged);
    connect(send, &SeqList::copyRequested, this, &P::SendSeqList1_copyRequested);
    connect(send, &SeqList::cutRequested, this, &P::SendSeqList1_cutRequested);
    connect(send, &SeqList::deleteRequested, this, &P::SendSeqList1_deleteRequested);
    connect(send, &SeqList::pasteRequested, this, &P::SendSeqList1_pasteRequested);
    connect(send, &SeqList::moveRequested, this, &P::SendSeqList1_moveRequested);
    ReceiveSeqList *receive = &m_receiveList;
    connect(receive, &ReceiveSeqList::activeChanged, this, &P::ReceiveSeqList1_activeChanged);
    connect(receive, &SeqList::editRequested, this, &P::ReceiveSeqList1_editRequested);
    connect(receive, &SeqList::selectionChanged, this, &P::ReceiveSeqList1_selectionChanged);
    connect(receive, &SeqList::copyRequested, this, &P::ReceiveSeqList1_copyRequested);
    connect(receive, &SeqList::cutRequested, this, &P::ReceiveSeqList1_cutRequested);
    connect(receive, &SeqList::deleteRequested, this, &P::ReceiveSeqList1_deleteRequested);
    connect(receive, &SeqList::pasteRequested, this, &P::ReceiveSeqList1_pasteRequested);
    connect(receive, &SeqList::moveRequested, this, &P::ReceiveSeqList1_moveRequested);
}

QString SequenceListPanes::sequenceText(const ClSequence &sequence)
{
    return sequence.getSeqRepresentation(ProgramSettings::sequenceDisplayMode, true);
}

QString SequenceListPanes::sendFlags(const SendSequenceRecord &record)
{
    // The two letters are tested separately. A repeat of 3 with repeatActive 1 gives "RA", the
    // same repeat with repeatActive 0 gives "R", and 0 for both gives an empty text.
    QString flags;
    if (record.repeat > 0)
        flags += QLatin1Char('R');
    if (record.repeatActive != 0)
        flags += QLatin1Char('A');
    return flags;
}

void SequenceListPanes::RefreshSendSeqList1()
{
    if (!m_listsVisible)
        return;
    PaneRebuild rebuild(m_sendList);
    for (int16_t index = 0; index < sendSeqCount; ++index) {
        const SendSequenceRecord &record = sendSeqList[std::size_t(index)];
        m_sendList.addItem(record.name, sequenceText(record.sequence), sendFlags(record));
    }
}

void SequenceListPanes::RefreshReceiveSeqList1()
{
    if (!m_listsVisible)
        return;
    PaneRebuild rebuild(m_receiveList);
    for (int16_t index = 0; index < receiveSeqCount; ++index) {
        ReceiveSequenceRecord &record = receiveSeqList[std::size_t(index)];
        // An answer beyond the send list (never left by the list routines) shows as none.
        const bool answers = record.answerIndex >= 0 && record.answerIndex < sendSeqCount;
        // The name is written back into the record as well as shown, so it follows a send sequence
        // that was renamed. With 4 send sequences an answerIndex of 3 gives a name, while -1 or 4
        // gives an empty text. When the lists are not visible, the early return skips this too.
        record.answerName = answers ? sendSeqList[std::size_t(record.answerIndex)].name : QString();
        m_receiveList.addItem(record.name, sequenceText(record.sequence), record.answerName, record.active);
    }
}

void SequenceListPanes::resetRepeatSend()
{
    for (int16_t index = 0; index < sendSeqCount; ++index) {
        SendSequenceRecord &record = sendSeqList[std::size_t(index)];
        // Rows without periodic sending are passed over, so only those whose text changes are
        // updated.
        if (record.repeatActive == 0)
            continue;
        // Cleared before sendFlags builds the text below, which turns "RA" into "R". The repeat
        // value itself stays.
        record.repeatActive = 0;
        m_sendList.updateItem(index, record.name, sequenceText(record.sequence), sendFlags(record));
    }
}

void SequenceListPanes::setRepresentation(int32_t newMode)
{
    if (ProgramSettings::sequenceDisplayMode == newMode)
        return;
    // Stored before the refreshes, because sequenceText reads this global for each row. If the
    // lists are not visible, the new mode takes effect in the rebuild when they are shown.
    ProgramSettings::sequenceDisplayMode = newMode;
    RefreshSendSeqList1();
    RefreshReceiveSeqList1();
}

void SequenceListPanes::setListsVisible(bool visible)
{
    // Worked out before the member is overwritten, so that only a change from not visible to
    // visible rebuilds the panes. The member must in turn be set before the refreshes, which would
    // otherwise return at once.
    const bool shown = visible && !m_listsVisible;
    m_listsVisible = visible;
    if (shown) {
        RefreshSendSeqList1();
        RefreshReceiveSeqList1();
    }
}

void SequenceListPanes::setListsEnabled(bool enabled)
{
    m_sendList.setListEnabled(enabled);
    m_receiveList.setListEnabled(enabled);
}

// --- Requests shared by both panes ----------------------------------------------------------

template <class Side> void SequenceListPanes::edit(int16_t index)
{
    // Clamped but not tested against the count, so the new-sequence row can be edited as well.
    Side::clamp(index);
    stopCommunication();
    // Set before the pending command, so that the index is already in place when the command is
    // carried out.
    Side::editorIndex() = index;
    MainWindowServices::current().setPendingCommand(Side::editCommand());
}

template <class Side> void SequenceListPanes::cut(int16_t index)
{
    if (!definedIndex<Side>(index))
        return;
    stopCommunication();
    // Leaves no sequence on show while the list changes beneath it, since the removal can make the
    // shown index stand for another sequence.
    showProjectNotes();
    // The copy has to come before the removal, after which the same index means the following
    // sequence or none. No question is asked here, unlike in deleteSequence.
    Side::copy(index);
    Side::remove(index);
}

template <class Side> void SequenceListPanes::deleteSequence(int16_t index)
{
    if (!definedIndex<Side>(index))
        return;
    // This comes before the question, so communication stays stopped even if the user cancels.
    stopCommunication();
    MessageBoxRequest box = Side::deleteQuestion(index);
    box.icon = MsgBoxIcon::exclamation;
    box.buttons = MsgBoxButtons::okCancel;
    if (MessageBoxService::current().show(box) != MsgBoxResult::ok)
        return;
    showProjectNotes();
    Side::remove(index);
    // The focus goes back to the list after the message box, and the same index is selected again.
    // Deleting row 2 of 5 selects the former row 3; deleting the last one, row 4, leaves index 4
    // to the new-sequence row.
    SeqList &pane = Side::pane(m_sendList, m_receiveList);
    pane.setFocus();
    pane.selectItem(index);
}

template <class Side> void SequenceListPanes::paste(int16_t index)
{
    // The new-sequence row is a valid target here, so the index is clamped without being tested
    // against the count.
    Side::clamp(index);
    stopCommunication();
    // Asked before the clipboard is read; on a refusal this method ends with the list unchanged
    // and shows no message of its own.
    if (!Side::canAdd())
        return;
    typename Side::Record record;
    // The record itself tells the outcome: if its sequence still has size 0 after this call, the
    // paste counts as failed and the lists are left alone.
    Side::fromClipboard(record);
    if (record.sequence.size() == 0) {
        MessageBoxRequest box;
        box.title = QStringLiteral("Tessaline");
        box.icon = MsgBoxIcon::critical;
        box.text = QStringLiteral("Clipboard text format does not match current edit mode (%1). Check data "
                                  "format of clipboard contents and try again.")
                       .arg(Common_Function::representationName(ProgramSettings::sequenceDisplayMode));
        MessageBoxService::current().show(box);
        return;
    }
    showProjectNotes();
    Side::insert(record, index);
    // Set after the insert, so that it names the pasted sequence, which then goes to the editor by
    // the same command that edit uses.
    Side::editorIndex() = index;
    MainWindowServices::current().setPendingCommand(Side::editCommand());
}

template <class Side> void SequenceListPanes::move(int16_t from, int16_t to)
{
    // Both ends must be stored sequences: with 5 of them, neither index may be 5, so a sequence
    // cannot be moved onto the new-sequence row. The tests come first, so a refused move leaves
    // communication running.
    if (!definedIndex<Side>(from) || !definedIndex<Side>(to))
        return;
    stopCommunication();
    showProjectNotes();
    Side::moveTo(from, to);
}

// --- Send pane ------------------------------------------------------------------------------

void SequenceListPanes::SendSeqList1_sendRequested(int16_t index, int16_t mode)
{
    if (!definedIndex<SendSide>(index))
        return;
    SendSide::showDoc(index);
    // Without a send function the click still shows the sequence, and nothing is sent.
    if (!m_sendSequence)
        return;
    // The record is read for the row only after this call, because repeatActive may change during
    // it and flags built earlier would be out of date.
    m_sendSequence(index, mode);
    // The row shows whether periodic sending of it runs now.
    const SendSequenceRecord &record = SendSide::record(index);
    m_sendList.updateItem(index, record.name, sequenceText(record.sequence), sendFlags(record));
}

void SequenceListPanes::SendSeqList1_editRequested(int16_t index)
{
    edit<SendSide>(index);
}

void SequenceListPanes::SendSeqList1_selectionChanged(int16_t index)
{
    // The index is passed on as it comes, so selecting the new-sequence row also reaches
    // showSequenceDoc.
    SendSide::showDoc(index);
}

void SequenceListPanes::SendSeqList1_copyRequested(int16_t index)
{
    // Copying leaves the lists as they are, so communication keeps running and the shown document
    // stays.
    if (definedIndex<SendSide>(index))
        SendSide::copy(index);
}

void SequenceListPanes::SendSeqList1_cutRequested(int16_t index)
{
    cut<SendSide>(index);
}

void SequenceListPanes::SendSeqList1_deleteRequested(int16_t index)
{
    deleteSequence<SendSide>(index);
}

void SequenceListPanes::SendSeqList1_pasteRequested(int16_t index)
{
    paste<SendSide>(index);
}

void SequenceListPanes::SendSeqList1_moveRequested(int16_t from, int16_t to)
{
    move<SendSide>(from, to);
}

// --- Receive pane ---------------------------------------------------------------------------

void SequenceListPanes::ReceiveSeqList1_activeChanged(int16_t index, int16_t active)
{
    if (!definedIndex<ReceiveSide>(index))
        return;
    ReceiveSequenceRecord &record = receiveSeqList[std::size_t(index)];
    // A value equal to the stored one ends here, so EnableSave is called only for a real change.
    // Unlike an edit or a move, a change of the active value does not stop communication.
    if (record.active == active)
        return;
    record.active = active;
    MainWindowServices::current().EnableSave();
}

void SequenceListPanes::ReceiveSeqList1_editRequested(int16_t index)
{
    edit<ReceiveSide>(index);
}

void SequenceListPanes::ReceiveSeqList1_selectionChanged(int16_t index)
{
    ReceiveSide::showDoc(index);
}

void SequenceListPanes::ReceiveSeqList1_copyRequested(int16_t index)
{
    // The new-sequence row has nothing to copy, so the clipboard keeps its contents.
    if (definedIndex<ReceiveSide>(index))
        ReceiveSide::copy(index);
}

void SequenceListPanes::ReceiveSeqList1_cutRequested(int16_t index)
{
    cut<ReceiveSide>(index);
}

void SequenceListPanes::ReceiveSeqList1_deleteRequested(int16_t index)
{
    deleteSequence<ReceiveSide>(index);
}

void SequenceListPanes::ReceiveSeqList1_pasteRequested(int16_t index)
{
    paste<ReceiveSide>(index);
}

void SequenceListPanes::ReceiveSeqList1_moveRequested(int16_t from, int16_t to)
{
    // The shared templates are defined in this source file, and the calls from these slots are
    // what instantiate them for each side.
    move<ReceiveSide>(from, to);
}
