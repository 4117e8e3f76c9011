/*
 * Checks the send and receive sequence lists: their size limits, the operations that add, remove
 * and clamp, the copying of records and the exchange of both lists. Each list keeps a placeholder
 * slot directly after its last entry, at the index equal to its count, and most edge cases come
 * from that slot. The lists and counts are shared state outside the tests, which the fixture tests
 * reach directly, while the record tests work on local records.
 */
#include "tests/sequence/seqlists_test_support.h"

using namespace seqlists;
using namespace modSequenceManagement;

namespace {

// The two lists share their operations; a side names the operations of one of them.
struct ListSide
{
    const char *label;
    bool (*canAdd)();
    void (*addNewElement)();
    void (*ensureIndex)(int16_t &);
    void (*insertEmpty)();
    // A reference to the live counter, so a check sees the value after each operation and not the
    // one from when the side was built.
    int16_t &count;
    const char *fullText;
    const char *title;
    // This text and the two below are expected from a raised error, whereas fullText and title
    // belong to a message box.
    const char *addNewElementError;
    const char *ensureError;
    const char *insertError;
};

ListSide sendSide()
{
    // The lambda captures nothing and so converts to a plain function pointer, which fixes the
    // arguments of the insertion.
    return { "send", canAddSendSeq, sendSeq_addNewElement, ensureSendSeqIndex,
        [] { InsertAction(SendSequenceRecord(), 0, false); }, sendSeqCount,
        "Maximum number of Send Sequences reached", "Send Sequence List",
        "sendSeq_addNewElement: Maximum sequence size exceeded", "illegal send sequence index",
        "InsertAction: Maximum sequence size reached" };
}

ListSide receiveSide()
{
    return { "receive", canAddReceiveSeq, receiveSeq_addNewElement, ensureReceiveSeqIndex,
        [] { InsertEvent(ReceiveSequenceRecord(), 0, false); }, receiveSeqCount,
        "Maximum number of Receive Sequences reached", "Receive Sequence List",
        "receiveSeq_addNewElement: Maximum sequence size exceeded", "illegal receive sequence index",
        "InsertEvent: Maximum sequence size reached" };
}

} // namespace

using SequenceListLimits = SequenceListsTest;

TEST_F(SequenceListLimits, aListHoldsOneSequenceLessThanItsSize)
{
    for (const ListSide &side : { sendSide(), receiveSide() }) {
        SCOPED_TRACE(side.label);
        // Both sides run in the same test, so boxes left by the send side would spoil the count
        // for the receive side.
        messageBox.shown.clear();
        // The placeholder takes one slot, so 1023 entries are the most that a list of 1024 slots
        // can hold.
        for (int i = 0; i < 1023; ++i) {
            ASSERT_TRUE(side.canAdd());
            side.addNewElement();
        }
        EXPECT_EQ(side.count, 1023);
        EXPECT_TRUE(messageBox.shown.empty());

        // On a full list this call also shows a message box, so it must be made just once before
        // the boxes are counted.
        EXPECT_FALSE(side.canAdd());
        ASSERT_EQ(messageBox.shown.size(), 1u);
        EXPECT_EQ(messageBox.shown[0].text, QString::fromLatin1(side.fullText));
        EXPECT_EQ(messageBox.shown[0].title, QString::fromLatin1(side.title));
        EXPECT_EQ(messageBox.shown[0].icon, MsgBoxIcon::critical);

        // Adding without asking first raises an error and must leave the count at 1023.
        expectIndexError(side.addNewElement, side.addNewElementError);
        expectIndexError(side.insertEmpty, side.insertError);
        EXPECT_EQ(side.count, 1023);
    }
}

TEST_F(SequenceListLimits, ensureIndexAppendsUpToTheLastSlotBeforeThePlaceholder)
{
    for (const ListSide &side : { sendSide(), receiveSide() }) {
        SCOPED_TRACE(side.label);
        // Index 3 on an empty list needs the entries 0 to 3, so four are appended. The second call
        // finds the index present and adds nothing.
        int16_t index = 3;
        side.ensureIndex(index);
        EXPECT_EQ(side.count, 4);
        side.ensureIndex(index);
        EXPECT_EQ(side.count, 4);
        index = 1022;
        side.ensureIndex(index);
        EXPECT_EQ(side.count, 1023);
        // 1023 would be the placeholder's slot in a full list, so it can no longer be turned into
        // an entry.
        index = 1023;
        expectIndexError([&] { side.ensureIndex(index); }, side.ensureError);
    }
}

TEST_F(SequenceListLimits, listSizeFollowsTheTuningValue)
{
    // The size must be set before the lists are allocated. With 2048 slots, 2047 entries fit.
    ProgramSettings::maximumSequenceListSize = 2048;
    allocateSequenceLists();
    for (int i = 0; i < 2047; ++i)
        sendSeq_addNewElement();
    EXPECT_FALSE(canAddSendSeq());
    EXPECT_TRUE(canAddReceiveSeq());
    EXPECT_EQ(sendSeqList.size(), 2048u);
}

using EmptySequenceList = SequenceListsTest;

TEST_F(EmptySequenceList, holdsOnlyThePlaceholder)
{
    EXPECT_EQ(sendSeqCount, 0);
    EXPECT_FALSE(removeLastSendSeq());
    EXPECT_FALSE(removeLastReceiveSeq());
    EXPECT_EQ(sendSeqCount, 0);
    expectIndexError([] { deleteAction(0, false); }, "illegal delete index");
    expectIndexError([] { deleteEvent(0, false); }, "illegal delete index");
    // A move out of an empty list is refused with the same text as a deletion.
    expectIndexError([] { moveAction(0, 1); }, "illegal delete index");
    int16_t index = 5;
    clampSendSeqIndex(index);
    EXPECT_EQ(index, 0);
}

TEST_F(EmptySequenceList, clearingEmptiesThePlaceholderAndTheEditorIndex)
{
    addSend(QStringLiteral("a"));
    addSend(QStringLiteral("b"));
    // With two entries in slots 0 and 1, slot 2 is the placeholder. This stands for input that has
    // not become an entry yet.
    sendSeqList[2].name = QStringLiteral("half-edited");
    // The editor stands on the placeholder, an index that lies beyond the list once it is cleared,
    // so clearing has to set it back to 0.
    sendEditorIndex = 2;
    clearSendSeqList();
    EXPECT_EQ(sendSeqCount, 0);
    EXPECT_EQ(sendEditorIndex, 0);
    EXPECT_TRUE(sendSeqList[0].name.isEmpty());
    EXPECT_EQ(sendSeqList[0].sequence.size(), 0);

    addReceive(QStringLiteral("r"), 0);
    receiveEditorIndex = 1;
    clearReceiveSeqList();
    EXPECT_EQ(receiveSeqCount, 0);
    EXPECT_EQ(receiveEditorIndex, 0);
    // -1 is the default of this field, so the cleared slot kept nothing of the old entry.
    EXPECT_EQ(receiveSeqList[0].answerIndex, -1);
}

TEST_F(EmptySequenceList, removingTheLastInitialisesItsSlot)
{
    addSend(QStringLiteral("a"));
    addSend(QStringLiteral("b"));
    EXPECT_TRUE(removeLastSendSeq());
    EXPECT_EQ(sendSeqCount, 1);
    // Slot 1 is the placeholder now and must not show the removed entry when it is used again.
    EXPECT_TRUE(sendSeqList[1].name.isEmpty());
    EXPECT_EQ(sendSeqList[0].name, QStringLiteral("a"));
}

TEST_F(EmptySequenceList, clampKeepsIndexesInsideTheListAndItsPlaceholder)
{
    addReceive(QStringLiteral("a"), -1);
    addReceive(QStringLiteral("b"), -1);
    // With two entries the valid indexes are 0 to 2, because the placeholder counts as well: 2
    // stays, 3 becomes 2 and -4 becomes 0.
    for (const auto &[given, clamped] :
        { std::pair<int16_t, int16_t> { -4, 0 }, { 1, 1 }, { 2, 2 }, { 3, 2 } }) {
        int16_t index = given;
        clampReceiveSeqIndex(index);
        EXPECT_EQ(index, clamped) << given;
    }
}

TEST(SequenceRecords, initialisingRestoresTheDefaultsAndKeepsWhatCommunicationStartBuilt)
{
    ReceiveSequenceRecord receive;
    receive.name = QStringLiteral("x");
    receive.sequence = sequenceOf({ 1 });
    receive.answerIndex = 4;
    receive.active = 0;
    receive.snapshotTrigger = 0;
    receive.checksumValidation = ChecksumValidation::checksumAny;
    receive.matchCount = 9;
    receive.capturedData[1] = sequenceOf({ 7 });
    receive.lastCharTime = { 5, 6 };
    receive.matchSequence = sequenceOf({ 8 });
    receive.commentHasPlaceholders = -1;
    initReceiveSeqRecord(receive);
    EXPECT_TRUE(receive.name.isEmpty());
    EXPECT_EQ(receive.sequence.size(), 0);
    EXPECT_EQ(receive.answerIndex, -1);
    EXPECT_EQ(receive.active, 1);
    EXPECT_EQ(receive.snapshotTrigger, 1);
    EXPECT_EQ(receive.checksumValidation, ChecksumValidation::checksumRight);
    EXPECT_EQ(receive.matchCount, 0);
    EXPECT_EQ(receive.capturedData[1].size(), 0);
    // Both times go back to a large negative value and not to 0.
    EXPECT_EQ(receive.lastCharTime[0], -86400000);
    EXPECT_EQ(receive.lastCharTime[1], -86400000);
    // This field and the next are not reset, so initialising a record cannot be relied on to empty
    // them.
    EXPECT_EQ(elementsOf(receive.matchSequence), Elements({ 8 }));
    EXPECT_EQ(receive.commentHasPlaceholders, -1);

    SendSequenceRecord send;
    send.repeat = 1;
    send.repeatInterval = 100;
    send.repeatActive = -1;
    send.preparedSequence = sequenceOf({ 3 });
    initSendSeqRecord(send);
    EXPECT_EQ(send.repeat, 0);
    EXPECT_EQ(send.repeatInterval, 5000);
    EXPECT_EQ(send.repeatActive, 0);
    EXPECT_EQ(elementsOf(send.preparedSequence), Elements({ 3 }));
}

TEST(SequenceRecords, copyingTakesTheUsersFieldsAndLeavesTheSlotsOwn)
{
    SendSequenceRecord source;
    source.name = QStringLiteral("ping");
    source.sequence = sequenceOf({ 1, 2 });
    source.repeat = 1;
    source.repeatInterval = 250;
    source.repeatActive = -1;
    source.lastRepeatTime = 77;
    source.checksumSpec = QStringLiteral("MOD256");
    source.documentation = QStringLiteral("{\\rtf1 doc}");
    source.preparedSequence = sequenceOf({ 9 });
    source.containsWildcards = -1;
    SendSequenceRecord destination;
    // Given a value of its own, so that the check can tell a field that was left alone from one
    // that was overwritten or emptied.
    destination.preparedSequence = sequenceOf({ 5 });
    copySendSeqRecord(destination, source);
    EXPECT_EQ(destination.name, source.name);
    EXPECT_EQ(elementsOf(destination.sequence), Elements({ 1, 2 }));
    EXPECT_EQ(destination.repeat, 1);
    EXPECT_EQ(destination.repeatInterval, 250);
    // The running state of the repeat is copied along with its settings, so a copy of a repeating
    // sequence is marked as repeating too.
    EXPECT_EQ(destination.repeatActive, -1);
    EXPECT_EQ(destination.lastRepeatTime, 77);
    EXPECT_EQ(destination.checksumSpec, source.checksumSpec);
    EXPECT_EQ(destination.documentation, source.documentation);
    EXPECT_EQ(elementsOf(destination.preparedSequence), Elements({ 5 }));
    EXPECT_EQ(destination.containsWildcards, 0);
    // The copy owns its elements.
    source.sequence.setCharacter(0, 42);
    EXPECT_EQ(destination.sequence.getCharacter(0), 1);

    ReceiveSequenceRecord receive;
    receive.name = QStringLiteral("pong");
    receive.answerIndex = 2;
    receive.answerName = QStringLiteral("ping");
    receive.comment = QStringLiteral("%_T got it");
    receive.lineBreakAfterComment = 1;
    receive.timeStampAfterComment = 1;
    receive.active = 0;
    receive.snapshotTrigger = 0;
    receive.stopCommunication = 1;
    receive.checksumValidation = ChecksumValidation::checksumWrong;
    receive.matchCount = 12;
    ReceiveSequenceRecord receiveCopy;
    copyReceiveSeqRecord(receiveCopy, receive);
    EXPECT_EQ(receiveCopy.name, receive.name);
    EXPECT_EQ(receiveCopy.answerIndex, 2);
    EXPECT_EQ(receiveCopy.answerName, receive.answerName);
    EXPECT_EQ(receiveCopy.comment, receive.comment);
    EXPECT_EQ(receiveCopy.lineBreakAfterComment, 1);
    EXPECT_EQ(receiveCopy.timeStampAfterComment, 1);
    EXPECT_EQ(receiveCopy.active, 0);
    EXPECT_EQ(receiveCopy.snapshotTrigger, 0);
    EXPECT_EQ(receiveCopy.stopCommunication, 1);
    EXPECT_EQ(receiveCopy.checksumValidation, ChecksumValidation::checksumWrong);
    // The source had 12 matches, but the count belongs to the slot and the copy stays at 0.
    EXPECT_EQ(receiveCopy.matchCount, 0);
}

using SwapSequenceLists = SequenceListsTest;

TEST_F(SwapSequenceLists, sendAndReceiveSequencesTradePlacesWithDefaults)
{
    addSend(QStringLiteral("S0"), { 1, Any, 2 });
    sendSeqList[0].repeat = 1;
    sendSeqList[0].documentation = QStringLiteral("doc");
    sendSeqList[0].checksumSpec = QStringLiteral("MOD256");
    addSend(QStringLiteral("S1"));
    // Holds elements that a send sequence cannot take over: a mask with its two operands and a
    // negation with its one. After the swap only the plain 3 is left, whereas the Any in S0
    // survives the way to the receive list.
    addReceive(QStringLiteral("R0"), 0, { Mask, 0x0F, 0x01, Not, 5, 3 });
    receiveSeqList[0].comment = QStringLiteral("c");
    receiveSeqList[0].active = 0;
    receiveSeqList[0].snapshotTrigger = 0;
    receiveSeqList[0].checksumSpec = QStringLiteral("XOR");
    addReceive(QStringLiteral("R1"), 1);
    addReceive(QStringLiteral("R2"), -1);

    swapSendAndReceiveLists();

    EXPECT_EQ(sendSeqCount, 3);
    EXPECT_EQ(receiveSeqCount, 2);
    EXPECT_EQ(sendNames(), QStringList({ "R0", "R1", "R2" }));
    EXPECT_EQ(elementsOf(sendSeqList[0].sequence), Elements({ 3 }));
    EXPECT_EQ(sendSeqList[0].checksumSpec, QStringLiteral("XOR"));
    // Slot 3 follows the three new entries and so has to be an empty placeholder.
    EXPECT_TRUE(sendSeqList[3].name.isEmpty());

    const ReceiveSequenceRecord &former = receiveSeqList[0];
    EXPECT_EQ(former.name, QStringLiteral("S0"));
    EXPECT_EQ(elementsOf(former.sequence), Elements({ 1, Any, 2 }));
    EXPECT_EQ(former.checksumSpec, QStringLiteral("MOD256"));
    // Name, sequence and checksum text cross over, but the documentation "doc" does not.
    EXPECT_TRUE(former.documentation.isEmpty());
    EXPECT_EQ(former.answerIndex, -1);
    // The old entry in this slot had active and snapshotTrigger at 0, so the value 1 shows that
    // the slot started from defaults.
    EXPECT_EQ(former.active, 1);
    EXPECT_EQ(former.snapshotTrigger, 1);
    EXPECT_TRUE(former.comment.isEmpty());
    EXPECT_EQ(receiveSeqList[1].name, QStringLiteral("S1"));
    // R2 stood here before the swap. The receive list is now shorter, so this slot has become the
    // placeholder and must be empty.
    EXPECT_TRUE(receiveSeqList[2].name.isEmpty());
    // The comparison fixes the order and the number of calls: each view is refreshed once, and
    // saving is enabled last.
    EXPECT_EQ(mainWindow.calls, QStringList({ "RefreshReceive", "RefreshSend", "EnableSave" }));
}
