/*
 * Emits the signals of the send and receive list widgets in place of a user, and lets
 * SequenceListPanes act on the global sequence lists. Results are read back from three sides: the
 * global records, the texts of the list models, and the recorded window calls, message boxes and
 * clipboard. The fixture clears the call log after its setup, so a test sees only what its own
 * requests caused. Editing, deleting, moving and cutting must log a "stop"; sending, selecting,
 * copying and switching a receive sequence on or off must not.
 */
#include "tests/ui/ui_test_support.h"
#include "ui/ReceiveSeqList.h"
#include "ui/SendSeqList.h"

#include <QAction>
#include <QSignalSpy>

// The panes over the project's lists: what the rows show and what each request does to the
// lists, the clipboard, the communication and the pending command.
namespace {

using namespace uitest;
using namespace modSequenceManagement;

// Starting state of the tests: send sequences Ping, Pong and Reset at 0 to 2, receive sequences
// Ack and Nak at 0 and 1. Ack is answered by send index 1, Pong, and Nak has the answer index -1,
// meaning none. Many expected values below follow from these positions.
class Panes : public UiTest
{
protected:
    Panes()
    {
        addSend(QStringLiteral("Ping"), { 0x50, 0x69 });
        addSend(QStringLiteral("Pong"), { 0x50, 0x6F });
        addSend(QStringLiteral("Reset"), { 0x1B });
        addReceive(QStringLiteral("Ack"), 1, { 0x06 });
        addReceive(QStringLiteral("Nak"), -1, { 0x15 });
        // The window gets its pointer to the panes before the first refresh. The refreshes bring
        // the rows into line with the lists filled above, and clearing the log last drops whatever
        // the setup recorded.
        window.panes = &panes;
        panes.RefreshSendSeqList1();
        panes.RefreshReceiveSeqList1();
        window.calls.clear();
    }

    // Goes by sequenceCount() because the list also has a row for a new sequence after the last
    // real one, which must not appear in the expected texts.
    QStringList column(const SeqList &list, int column) const
    {
        QStringList texts;
        for (int row = 0; row < list.model().sequenceCount(); ++row)
            texts.append(list.model().data(list.model().index(row, column), Qt::DisplayRole).toString());
        return texts;
    }

    bool stopped() const { return window.calls.contains(QStringLiteral("stop")); }

    // The two lists must stay declared before panes: members are built in this order, and panes is
    // constructed from both.
    SendSeqList sendList;
    ReceiveSeqList receiveList;
    SequenceListPanes panes { sendList, receiveList };
};

} // namespace

TEST_F(Panes, everySequenceIsShownInEachRepresentation)
{
    // Indexed by mode: 0 text, 1 hex, 2 decimal, 3 binary. Reset's single element 0x1B thus reads
    // <ESC>, 1B, 027 and 00011011.
    const QStringList expected[] = {
        { QStringLiteral("P i"), QStringLiteral("P o"), QStringLiteral("<ESC>") },
        { QStringLiteral("50 69"), QStringLiteral("50 6F"), QStringLiteral("1B") },
        { QStringLiteral("080 105"), QStringLiteral("080 111"), QStringLiteral("027") },
        { QStringLiteral("01010000 01101001"), QStringLiteral("01010000 01101111"),
            QStringLiteral("00011011") },
    };
    // Mode 0 comes last, so the text form is checked after a switch back from binary.
    for (int32_t mode : { 1, 2, 3, 0 }) {
        panes.setRepresentation(mode);
        EXPECT_EQ(column(sendList, SeqListModel::sequenceColumn), expected[mode]) << mode;
        EXPECT_EQ(column(receiveList, SeqListModel::sequenceColumn).size(), 2) << mode;
    }
    EXPECT_EQ(column(sendList, SeqListModel::nameColumn), sendNames());
    EXPECT_EQ(column(receiveList, SeqListModel::nameColumn), receiveNames());
    EXPECT_EQ(
        column(receiveList, SeqListModel::detailColumn), QStringList({ QStringLiteral("Pong"), QString() }));
    EXPECT_EQ(receiveSeqList[0].answerName, QStringLiteral("Pong"));
}

TEST_F(Panes, periodicFlagsShowAndStoppingClearsTheRunningOnes)
{
    sendSeqList[1].repeat = 1;
    sendSeqList[2].repeat = 1;
    // Any repeat shows as R, and a running one as RA. Only row 2 is running, so resetRepeatSend()
    // must clear its repeatActive, keep its repeat flag and leave row 1 as it is.
    sendSeqList[2].repeatActive = -1;
    panes.RefreshSendSeqList1();
    EXPECT_EQ(column(sendList, SeqListModel::detailColumn),
        QStringList({ QString(), QStringLiteral("R"), QStringLiteral("RA") }));

    // Created after the refresh, so it counts only the signals of the reset. One signal whose
    // first index lies in row 2 shows that unchanged rows are not announced.
    QSignalSpy changed(&sendList.model(), &QAbstractItemModel::dataChanged);
    panes.resetRepeatSend();
    EXPECT_EQ(column(sendList, SeqListModel::detailColumn),
        QStringList({ QString(), QStringLiteral("R"), QStringLiteral("R") }));
    EXPECT_EQ(sendSeqList[2].repeatActive, 0);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
}

TEST_F(Panes, sendingSelectingCopyingAndSwitchingLeaveTheCommunicationRunning)
{
    QList<int> sent;
    panes.setSequenceSender([&sent](int16_t index, int16_t mode) { sent << index << mode; });
    emit sendList.sendRequested(2, 1);
    emit sendList.selectionChanged(1);
    emit receiveList.selectionChanged(0);
    emit sendList.copyRequested(0);
    emit receiveList.activeChanged(1, 0);
    emit receiveList.activeChanged(0, 1); // unchanged: not a modification

    EXPECT_FALSE(stopped());
    EXPECT_EQ(sent, QList<int>({ 2, 1 }));
    // The two numbers after "doc" are the send and the receive index, with -1 for the side not
    // meant. Sending 2 and selecting 1 and 0 give the three entries; the copy adds none. Only the
    // first activeChanged logs EnableSave, as Ack was already active.
    EXPECT_EQ(window.calls,
        QStringList({ QStringLiteral("doc 2 -1"), QStringLiteral("doc 1 -1"), QStringLiteral("doc -1 0"),
            QStringLiteral("EnableSave") }));
    EXPECT_EQ(receiveSeqList[1].active, 0);
}

TEST_F(Panes, editingStopsAndLeavesTheEditorForTheEndOfThePass)
{
    emit sendList.editRequested(1);
    EXPECT_EQ(sendEditorIndex, 1);
    // With two receive sequences, 99 is brought back to index 2, the position of a new one. The
    // request only stores the index and a pending command; no editor opens here.
    emit receiveList.editRequested(99); // beyond the list: the new sequence
    EXPECT_EQ(receiveEditorIndex, 2);
    EXPECT_EQ(window.calls,
        QStringList({ QStringLiteral("stop"), QStringLiteral("pending EditSendSeq"), QStringLiteral("stop"),
            QStringLiteral("pending EditReceiveSeq") }));
}

TEST_F(Panes, deletingAnAnswerAsksSoAndLeavesItsReceiveSequencesWithoutAnswer)
{
    // The answers are used up in order: Pong is kept, then deleted, then Reset goes, having moved
    // down to index 1. The warning about automatic answers belongs to the first two boxes'
    // sequence only, so the third shows the plain question.
    boxes.script = { MsgBoxResult::cancel, MsgBoxResult::ok, MsgBoxResult::ok };
    emit sendList.deleteRequested(1);
    EXPECT_EQ(sendNames().size(), 3);
    emit sendList.deleteRequested(1);
    emit sendList.deleteRequested(1); // now Reset, which answers nothing

    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Delete Send Sequence \"Pong\""));
    EXPECT_TRUE(
        boxes.shown[0].text.contains(QStringLiteral("use this Send Sequence as an automatic answer")));
    EXPECT_EQ(boxes.shown[2].text,
        QStringLiteral(
            "Deleting a Send Sequence cannot be undone. Are you sure to delete this Send Sequence?"));
    EXPECT_EQ(boxes.shown[0].buttons, MsgBoxButtons::okCancel);
    EXPECT_EQ(sendNames(), QStringList({ QStringLiteral("Ping") }));
    EXPECT_EQ(receiveSeqList[0].answerIndex, -1);
    EXPECT_EQ(column(receiveList, SeqListModel::detailColumn), QStringList({ QString(), QString() }));
    EXPECT_EQ(column(sendList, SeqListModel::nameColumn), QStringList({ QStringLiteral("Ping") }));
    EXPECT_EQ(sendList.currentRow(), 1); // the new-sequence row now at the deleted index
    EXPECT_TRUE(stopped());
}

TEST_F(Panes, movingAndCuttingKeepAnswersOnTheirSequences)
{
    // Ack's answer index must follow Pong through each change: the move takes it from 1 to 2, and
    // cutting Ping in front of it brings it back to 1. The receive pane has to keep naming Pong.
    emit sendList.moveRequested(1, 2);
    EXPECT_EQ(sendNames(),
        QStringList({ QStringLiteral("Ping"), QStringLiteral("Reset"), QStringLiteral("Pong") }));
    EXPECT_EQ(receiveSeqList[0].answerIndex, 2);
    EXPECT_EQ(column(receiveList, SeqListModel::detailColumn).constFirst(), QStringLiteral("Pong"));

    emit sendList.cutRequested(0);
    EXPECT_EQ(sendNames(), QStringList({ QStringLiteral("Reset"), QStringLiteral("Pong") }));
    EXPECT_EQ(receiveSeqList[0].answerIndex, 1);
    EXPECT_EQ(clipboard.text(ClipboardFormat::plainText), QStringLiteral("Pi"));
    EXPECT_TRUE(boxes.shown.empty()); // a cut asks nothing

    emit receiveList.moveRequested(1, 0);
    EXPECT_EQ(receiveNames(), QStringList({ QStringLiteral("Nak"), QStringLiteral("Ack") }));
    EXPECT_EQ(column(receiveList, SeqListModel::nameColumn), receiveNames());
    // One stop and one "doc -1 -1" for each of the three changes: two moves and a cut.
    EXPECT_EQ(window.calls.count(QStringLiteral("stop")), 3);
    EXPECT_EQ(window.calls.count(QStringLiteral("doc -1 -1")), 3);
}

TEST_F(Panes, aCopyFromTheSendPanePastesAsAReceiveSequenceWithItsSharedFields)
{
    sendSeqList[1].checksumSpec = QStringLiteral("(1, -1) MOD256");
    sendSeqList[1].documentation = QStringLiteral("{\\rtf1 Pong}");
    emit sendList.copyRequested(1);
    // Pasting at 1 inserts in front of Nak instead of replacing it. The checksum and documentation
    // come along, the answer index starts at -1, and the pasted sequence is left pending for the
    // editor.
    emit receiveList.pasteRequested(1);

    ASSERT_EQ(receiveNames(),
        QStringList({ QStringLiteral("Ack"), QStringLiteral("Pong"), QStringLiteral("Nak") }));
    const ReceiveSequenceRecord &pasted = receiveSeqList[1];
    EXPECT_EQ(elementsOf(pasted.sequence), Elements({ 0x50, 0x6F }));
    EXPECT_EQ(pasted.checksumSpec, sendSeqList[1].checksumSpec);
    EXPECT_EQ(pasted.documentation, sendSeqList[1].documentation);
    EXPECT_EQ(pasted.answerIndex, -1);
    EXPECT_EQ(receiveEditorIndex, 1);
    EXPECT_EQ(window.calls.last(), QStringLiteral("pending EditReceiveSeq"));
    EXPECT_EQ(column(receiveList, SeqListModel::nameColumn), receiveNames());
}

TEST_F(Panes, pastedTextIsReadInTheListsRepresentation)
{
    struct Case
    {
        int32_t mode;
        QString text;
        // Doubles as the marker for a case that must fail, so a successful paste of no elements
        // cannot be expressed in this table.
        Elements elements; // empty: the mismatch box
        QString name;
    };
    const std::vector<Case> cases = {
        { 1, QStringLiteral("41 42"), { 0x41, 0x42 }, QString() },
        { 0, QStringLiteral("41 42"), { 0x34, 0x31, 0x20, 0x34, 0x32 }, QStringLiteral("41 42") },
        { 2, QStringLiteral("065"), { 65 }, QString() },
        { 1, QStringLiteral("zz"), {}, QString() },
        { 3, QString(), {}, QString() },
    };
    for (const Case &c : cases) {
        // Each case needs an empty list, since the checks expect a count of exactly 0 or 1 and
        // read index 0.
        resetState();
        boxes.shown.clear();
        ProgramSettings::sequenceDisplayMode = c.mode;
        clipboard.setText(c.text, ClipboardFormat::plainText);
        emit sendList.pasteRequested(0);
        if (c.elements.empty()) {
            EXPECT_EQ(sendSeqCount, 0) << c.text.toStdString();
            ASSERT_EQ(boxes.shown.size(), 1u) << c.text.toStdString();
            EXPECT_EQ(boxes.shown[0].text,
                QStringLiteral(
                    "Clipboard text format does not match current edit mode (%1). Check data format "
                    "of clipboard contents and try again.")
                    .arg(c.mode == 1 ? QStringLiteral("HEX") : QStringLiteral("Binary")));
            continue;
        }
        ASSERT_EQ(sendSeqCount, 1) << c.text.toStdString();
        EXPECT_EQ(elementsOf(sendSeqList[0].sequence), c.elements) << c.text.toStdString();
        EXPECT_EQ(sendSeqList[0].name, c.name);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(Panes, aFullListRefusesThePasteWithItsMessage)
{
    // The limit takes effect at one less than maximumSequenceListSize, so the list is filled to
    // that count and the next paste must leave it unchanged.
    while (sendSeqCount < ProgramSettings::maximumSequenceListSize - 1)
        addSend(QStringLiteral("x"));
    clipboard.setText(QStringLiteral("abc"), ClipboardFormat::plainText);
    const int16_t before = sendSeqCount;
    emit sendList.pasteRequested(0);
    EXPECT_EQ(sendSeqCount, before);
    EXPECT_EQ(boxTexts(), QStringList({ QStringLiteral("Maximum number of Send Sequences reached") }));
}

TEST_F(Panes, requestsForTheNewSequenceRowThatNeedASequenceAreRefused)
{
    QList<int> sent;
    panes.setSequenceSender([&sent](int16_t index, int16_t) { sent << index; });
    // Index 3 is the first one past the three send sequences and 40 lies far outside; both are
    // also beyond the two receive sequences. Moves are tried with the bad index as source and as
    // target. A refusal must come before any side effect: no stop, box or internal error report.
    // Edit and paste are left out because they accept the new-sequence row.
    for (int16_t index : { int16_t(3), int16_t(40) }) {
        emit sendList.sendRequested(index, 0);
        emit sendList.copyRequested(index);
        emit sendList.cutRequested(index);
        emit sendList.deleteRequested(index);
        emit sendList.moveRequested(index, 0);
        emit sendList.moveRequested(0, index);
        emit receiveList.cutRequested(index);
        emit receiveList.deleteRequested(index);
        emit receiveList.activeChanged(index, 0);
    }
    EXPECT_TRUE(internalErrors.reports.isEmpty());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(sendNames().size(), 3);
    EXPECT_EQ(receiveNames().size(), 2);
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(Panes, panesHiddenWhileTheListsChangeAreRedrawnWhenShownAgain)
{
    panes.setListsVisible(false);
    swapSendAndReceiveLists();
    panes.setRepresentation(1);
    // While hidden, the model keeps its old three rows although the send list now holds Ack and
    // Nak. Showing the panes again must catch up with both the swap and the change to hex.
    EXPECT_EQ(column(sendList, SeqListModel::nameColumn),
        QStringList({ QStringLiteral("Ping"), QStringLiteral("Pong"), QStringLiteral("Reset") }));

    panes.setListsVisible(true);
    EXPECT_EQ(column(sendList, SeqListModel::nameColumn), sendNames());
    EXPECT_EQ(column(receiveList, SeqListModel::nameColumn), receiveNames());
    EXPECT_EQ(column(receiveList, SeqListModel::sequenceColumn),
        QStringList({ QStringLiteral("50 69"), QStringLiteral("50 6F"), QStringLiteral("1B") }));
}

TEST_F(Panes, thePopupMenuReachesTheLists)
{
    sendList.selectItem(0);
    sendList.findChild<QAction *>(QStringLiteral("mnuSeqCopy"))->trigger();
    // Row 2 is the new-sequence row of the two-entry receive list, so the paste lands at the end.
    receiveList.selectItem(2);
    receiveList.findChild<QAction *>(QStringLiteral("mnuSeqPaste"))->trigger();
    EXPECT_EQ(receiveNames().last(), QStringLiteral("Ping"));
    receiveList.selectItem(0);
    // Triggering the item flips the selected sequence: Ack was active, so it ends at 0.
    receiveList.findChild<QAction *>(QStringLiteral("mnuSeqActive"))->trigger();
    EXPECT_EQ(receiveSeqList[0].active, 0);
}
