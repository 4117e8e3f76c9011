/*
 * Checks that receive sequences keep pointing at the right send sequence while either list is
 * edited. A receive record holds its answer twice, as an index into the send list and as a name,
 * and inserting, deleting or moving a send sequence must renumber the indexes so that the two
 * still agree. The fixture fills both lists with a known pattern, the tests run one edit or a few,
 * and then compare names, indexes and the calls recorded by mainWindow. The lists are globals, so
 * fillLists has to run before each independent edit.
 */
#include "tests/sequence/seqlists_test_support.h"

#include <functional>

using namespace seqlists;
using namespace modSequenceManagement;

namespace {

// Five send sequences S0..S4; receive sequence Rk answers with send sequence k - 1 (R0 none).
class AnswerIndexTest : public SequenceListsTest
{
protected:
    AnswerIndexTest() { fillLists(); }

    // Also called in the middle of a test to start over, so it must rebuild everything. After it
    // the indexes of R0 to R5 are -1, 0, 1, 2, 3, 4.
    static void fillLists()
    {
        allocateSequenceLists();
        // The only element of Si is i itself, so a copied record can be recognised by its content
        // and not just by its name.
        for (int i = 0; i < 5; ++i)
            addSend(QStringLiteral("S%1").arg(i), { static_cast<int16_t>(i) });
        for (int i = 0; i < 6; ++i) {
            addReceive(QStringLiteral("R%1").arg(i), static_cast<int16_t>(i - 1));
            // The name is set by hand so that it can later serve as the independent witness of
            // which sequence the index should reach.
            receiveSeqList[static_cast<std::size_t>(i)].answerName
                = i == 0 ? QString() : QStringLiteral("S%1").arg(i - 1);
        }
    }

    // Every remaining answer still names the send sequence it named before the edit.
    static void expectAnswersFollowTheirSequences()
    {
        for (int i = 0; i < receiveSeqCount; ++i) {
            const ReceiveSequenceRecord &receive = receiveSeqList[static_cast<std::size_t>(i)];
            // A negative index means no answer, and then the name must be empty too. An edit that
            // clears one and forgets the other fails here.
            if (receive.answerIndex < 0) {
                EXPECT_TRUE(receive.answerName.isEmpty()) << "R" << i;
                continue;
            }
            // Stops before the array is read with an index that is out of range. It leaves only
            // this helper, not the calling test.
            ASSERT_LT(receive.answerIndex, sendSeqCount) << "R" << i;
            EXPECT_EQ(sendSeqList[static_cast<std::size_t>(receive.answerIndex)].name, receive.answerName)
                << "R" << i;
        }
    }
};

SendSequenceRecord namedSend(const QString &name)
{
    SendSequenceRecord record;
    record.name = name;
    record.sequence = sequenceOf({ 9 });
    return record;
}

// An edit together with the complete state expected after it: the send names in order, and the
// answer indexes of R0 to R5.
struct EditCase
{
    const char *label;
    std::function<void()> edit;
    QStringList sendNames;
    std::vector<int16_t> answers;
};

} // namespace

TEST_F(AnswerIndexTest, answersFollowTheirSendSequencesThroughEveryEdit)
{
    const QStringList all { "S0", "S1", "S2", "S3", "S4" };
    // Inserting at 2 raises the indexes from 2 up by one, so R3 goes from 2 to 3. Deleting 2 sets
    // R3 to -1 and lowers those above. Moving 0 to 3 takes R1 along from 0 to 3, while R2 to R4
    // drop by one. Positions outside the list are pulled to its nearest end. Cut and paste is not
    // a move: deleting S1 drops the answer of R2, and pasting S1 back does not restore it.
    const EditCase cases[] = {
        { "insert at 2", [] { InsertAction(namedSend("N"), 2, false); },
            { "S0", "S1", "N", "S2", "S3", "S4" }, { -1, 0, 1, 3, 4, 5 } },
        { "insert at 0", [] { InsertAction(namedSend("N"), 0, false); },
            { "N", "S0", "S1", "S2", "S3", "S4" }, { -1, 1, 2, 3, 4, 5 } },
        { "insert at the end", [] { InsertAction(namedSend("N"), 5, false); },
            { "S0", "S1", "S2", "S3", "S4", "N" }, { -1, 0, 1, 2, 3, 4 } },
        { "insert far beyond the end", [] { InsertAction(namedSend("N"), 99, false); },
            { "S0", "S1", "S2", "S3", "S4", "N" }, { -1, 0, 1, 2, 3, 4 } },
        { "insert before the start", [] { InsertAction(namedSend("N"), -3, false); },
            { "N", "S0", "S1", "S2", "S3", "S4" }, { -1, 1, 2, 3, 4, 5 } },
        { "delete 2", [] { deleteAction(2, false); }, { "S0", "S1", "S3", "S4" }, { -1, 0, 1, -1, 2, 3 } },
        { "delete 0", [] { deleteAction(0, false); }, { "S1", "S2", "S3", "S4" }, { -1, -1, 0, 1, 2, 3 } },
        { "delete the last", [] { deleteAction(4, false); }, { "S0", "S1", "S2", "S3" },
            { -1, 0, 1, 2, 3, -1 } },
        { "move 0 to 3", [] { moveAction(0, 3); }, { "S1", "S2", "S3", "S0", "S4" }, { -1, 3, 0, 1, 2, 4 } },
        { "move 3 to 0", [] { moveAction(3, 0); }, { "S3", "S0", "S1", "S2", "S4" }, { -1, 1, 2, 3, 0, 4 } },
        { "move 1 far beyond the end", [] { moveAction(1, 99); }, { "S0", "S2", "S3", "S4", "S1" },
            { -1, 0, 4, 1, 2, 3 } },
        { "move 4 before the start", [] { moveAction(4, -7); }, { "S4", "S0", "S1", "S2", "S3" },
            { -1, 1, 2, 3, 4, 0 } },
        { "move 2 onto itself", [] { moveAction(2, 2); }, all, { -1, 0, 1, 2, 3, 4 } },
        { "cut 1 and paste at 3",
            [] {
                // The copy has to come before the delete, which removes the record. Copy and paste
                // must name the same representation so that the text is read as it was written.
                copySendSeqToClipboard(1, SequenceRepresentation::HEX);
                deleteAction(1, true);
                SendSequenceRecord pasted;
                pasteSendSeqFromClipboard(pasted, SequenceRepresentation::HEX);
                InsertAction(pasted, 3, true);
            },
            { "S0", "S2", "S3", "S1", "S4" }, { -1, 0, -1, 1, 2, 4 } },
    };
    for (const EditCase &c : cases) {
        // Names the row in each failure below, including those raised inside
        // expectAnswersFollowTheirSequences.
        SCOPED_TRACE(c.label);
        fillLists();
        c.edit();
        EXPECT_EQ(sendNames(), c.sendNames);
        EXPECT_EQ(answerIndexes(), c.answers);
        expectAnswersFollowTheirSequences();
        // The slot just past the last send sequence must exist and be nameless, so an edit has to
        // keep this spare entry in place as the count changes.
        EXPECT_TRUE(sendSeqList[static_cast<std::size_t>(sendSeqCount)].name.isEmpty()) << "placeholder";
    }
}

TEST_F(AnswerIndexTest, deletingAnAnswerClearsItsNameAndIndex)
{
    deleteAction(2, false);
    EXPECT_EQ(receiveSeqList[3].answerIndex, -1);
    EXPECT_EQ(receiveSeqList[3].answerName, QString());
    EXPECT_EQ(receiveSeqList[0].answerIndex, -1);
}

TEST_F(AnswerIndexTest, insertingARecordOfTheSameListCopiesThatRecord)
{
    // The argument lives in the very array that the insert shifts. Once the entries have moved up,
    // slot 2 holds S1, so the record must be taken before the shift or the wrong one is copied.
    InsertAction(sendSeqList[2], 0, false);
    EXPECT_EQ(sendNames(), QStringList({ "S2", "S0", "S1", "S2", "S3", "S4" }));
    EXPECT_EQ(elementsOf(sendSeqList[0].sequence), Elements({ 2 }));

    InsertEvent(receiveSeqList[4], 1, false);
    EXPECT_EQ(receiveSeqList[1].name, QStringLiteral("R4"));
    // Inserting at 1 pushed the original R4 to slot 5. Comparing the two avoids a fixed number,
    // since the send insert above has already raised the indexes.
    EXPECT_EQ(receiveSeqList[1].answerIndex, receiveSeqList[5].answerIndex);
    EXPECT_EQ(receiveSeqCount, 7);
}

TEST_F(AnswerIndexTest, receiveListEditsLeaveTheSendListAlone)
{
    moveEvent(5, 0);
    EXPECT_EQ(receiveSeqList[0].name, QStringLiteral("R5"));
    // R5 brings its answer along. Moving or deleting receive sequences changes only which records
    // exist and where, never the numbers they hold.
    EXPECT_EQ(receiveSeqList[0].answerIndex, 4);
    deleteEvent(0, false);
    EXPECT_EQ(answerIndexes(), std::vector<int16_t>({ -1, 0, 1, 2, 3 }));
    EXPECT_EQ(sendNames(), QStringList({ "S0", "S1", "S2", "S3", "S4" }));
}

TEST_F(AnswerIndexTest, refusedMoveLeavesNoMarkBehind)
{
    // Index 5 equals the count, so it is the first one refused. A refused source index raises the
    // error text of a delete even though this is a move, and no answer may have changed by then.
    expectIndexError([] { moveAction(5, 0); }, "illegal delete index");
    expectIndexError([] { moveAction(-1, 0); }, "illegal delete index");
    EXPECT_EQ(answerIndexes(), std::vector<int16_t>({ -1, 0, 1, 2, 3, 4 }));
}

TEST_F(AnswerIndexTest, replaceAnswerIndexRedrawsOnlyWhenSomethingChanged)
{
    // No receive sequence answers with 9, so nothing changes and the window must not be called,
    // although the redraw flag is set.
    replaceAnswerIndex(9, 1, true);
    EXPECT_TRUE(mainWindow.calls.isEmpty());
    replaceAnswerIndex(0, 3, true);
    EXPECT_EQ(answerIndexes(), std::vector<int16_t>({ -1, 3, 1, 2, 3, 4 }));
    EXPECT_EQ(mainWindow.calls, QStringList({ "RefreshReceive", "EnableSave" }));
}

TEST_F(AnswerIndexTest, updateAnswerNameNamesTheFirstReceiveSequenceThatAnswers)
{
    // Now R2 and R4 both answer with 1. Only R2 gets the new name, since the search ends at the
    // first match, and R4 keeps S3. After S4 is deleted no record has index 4, so the result is
    // false.
    receiveSeqList[4].answerIndex = 1;
    sendSeqList[1].name = QStringLiteral("renamed");
    EXPECT_TRUE(updateAnswerName(1));
    EXPECT_EQ(receiveSeqList[2].answerName, QStringLiteral("renamed"));
    EXPECT_EQ(receiveSeqList[4].answerName, QStringLiteral("S3"));
    deleteAction(4, false);
    EXPECT_FALSE(updateAnswerName(4));
}

TEST_F(AnswerIndexTest, refreshOrderOfEachEdit)
{
    // The last argument decides whether the window is told; with false the edits are silent.
    InsertAction(namedSend("N"), 1, false);
    deleteAction(1, false);
    EXPECT_TRUE(mainWindow.calls.isEmpty());

    InsertAction(namedSend("N"), 1, true);
    EXPECT_EQ(mainWindow.calls, QStringList({ "RefreshReceive", "RefreshSend", "EnableSave" }));
    // The recorder only adds to its list, so it is emptied before the next edit is checked.
    mainWindow.calls.clear();
    deleteAction(1, true);
    EXPECT_EQ(mainWindow.calls, QStringList({ "RefreshReceive", "RefreshSend", "EnableSave" }));
    mainWindow.calls.clear();
    // A move has no flag and always refreshes. It does so in a different order from an insert or
    // delete: the send list first, then the receive list.
    moveAction(1, 2);
    EXPECT_EQ(mainWindow.calls, QStringList({ "RefreshSend", "RefreshReceive", "EnableSave" }));
    mainWindow.calls.clear();
    moveEvent(1, 2);
    InsertEvent(receiveSeqList[0], 0, true);
    deleteEvent(0, true);
    EXPECT_EQ(mainWindow.calls,
        QStringList({ "RefreshReceive", "EnableSave", "RefreshReceive", "EnableSave", "RefreshReceive",
            "EnableSave" }));
}
