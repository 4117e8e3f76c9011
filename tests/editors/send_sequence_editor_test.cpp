// The send-sequence editor on the offscreen platform, controls found by their names: a send
// sequence created, changed, browsed and deleted; the interval box and its check; a sequence
// that gains wildcards taken out of the receive sequences' answers after the question; Apply
// and OK in a new slot left empty.

#include "editors/frmEditAction.h"
#include "project/settings/ProgramSettings.h"
#include "tests/common/scoped_state.h"
#include "tests/editors/sequence_editor_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>

using namespace editorstest;
using namespace modSequenceManagement;

namespace {

// Each test opens frmEditAction on the global send and receive lists, drives its controls by
// object name, and then compares the records with what the fakes of the base fixture noted:
// messages shown, host calls and the save mark. Clicks run synchronously, so an answer to a
// message box has to be in messages.script before the click that brings the box up.
class SendSequenceEditor : public SequenceEditorTest
{
protected:
    // The interval is shown and typed as "1.5", which needs a decimal point. The default locale is
    // set here, before a test can create the dialog, so that a machine set to a decimal comma
    // gives the same texts.
    SendSequenceEditor() { QLocale::setDefault(QLocale::c()); }

    static QCheckBox *repeat(const QWidget &dialog)
    {
        return control<QCheckBox>(dialog, QStringLiteral("chkRepeat"));
    }
};

TEST_F(SendSequenceEditor, CreatesChangesBrowsesAndDeletesASequence)
{
    // With an empty list the dialog opens on a new slot. The interval box already holds its
    // default of 5 but stays off, together with its label, until repeat is checked.
    const auto dialog = open<frmEditAction>();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Send Sequence"));
    EXPECT_FALSE(repeat(*dialog)->isChecked());
    EXPECT_EQ(lineEdit(*dialog, "txtInterval")->text(), QStringLiteral("5"));
    EXPECT_FALSE(lineEdit(*dialog, "txtInterval")->isEnabled());
    EXPECT_FALSE(control<QLabel>(*dialog, QStringLiteral("labInterval_0"))->isEnabled());

    typeText(lineEdit(*dialog, "txtActionName"), QStringLiteral("Ping"));
    typeSequence(*dialog, QStringLiteral("0102"));
    button(*dialog, "cmdApply")->click();
    ASSERT_EQ(sendSeqCount, 1);
    EXPECT_EQ(sendSeqList[0].name, QStringLiteral("Ping"));
    EXPECT_EQ(elementsOf(sendSeqList[0].sequence), (Elements { 0x01, 0x02 }));
    // The record holds the number in the box times 1000, and it is stored even while repeat is
    // off: "5" becomes 5000.
    EXPECT_EQ(sendSeqList[0].repeatInterval, 5000);
    EXPECT_EQ(host.added, (std::vector<int16_t> { 0 }));

    // click() toggles the box as a user would and sends the signals that enable the interval.
    repeat(*dialog)->click();
    EXPECT_TRUE(lineEdit(*dialog, "txtInterval")->isEnabled());
    typeText(lineEdit(*dialog, "txtInterval"), QStringLiteral("1.5"));
    typeText(lineEdit(*dialog, "txtActionName"), QStringLiteral("Ping twice"));
    button(*dialog, "cmdApply")->click();
    EXPECT_EQ(sendSeqList[0].name, QStringLiteral("Ping twice"));
    EXPECT_EQ(sendSeqList[0].repeat, 1);
    EXPECT_EQ(sendSeqList[0].repeatInterval, 1500);
    // The second Apply finds the sequence already in the list, so index 0 is reported as updated
    // and not added again.
    EXPECT_EQ(host.updated, (std::vector<int16_t> { 0 }));

    // Forward from the last record leads to the empty slot behind it, index 1 while the count is
    // 1. Back reads record 0 again, so the interval is turned from 1500 back into "1.5".
    button(*dialog, "cmdForward")->click();
    EXPECT_EQ(control<QLabel>(*dialog, QStringLiteral("lblActionID"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(lineEdit(*dialog, "txtActionName")->text().isEmpty());
    button(*dialog, "cmdBack")->click();
    EXPECT_EQ(lineEdit(*dialog, "txtActionName")->text(), QStringLiteral("Ping twice"));
    EXPECT_EQ(lineEdit(*dialog, "txtInterval")->text(), QStringLiteral("1.5"));
    EXPECT_TRUE(messages.shown.empty());

    // The two Apply clicks came before this, so the save mark is compared with its present value
    // and has to grow through the deletion alone.
    const int marked = mainWindow.enableSave;
    messages.script = { MsgBoxResult::ok };
    button(*dialog, "cmdDelete")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
        QStringLiteral("Deleting a sequence cannot be undone. Are you sure to delete this sequence?"));
    // Deleting the only sequence leaves the dialog on an empty new slot, where there is nothing to
    // delete and the button is off.
    EXPECT_EQ(sendSeqCount, 0);
    EXPECT_TRUE(lineEdit(*dialog, "txtActionName")->text().isEmpty());
    EXPECT_FALSE(button(*dialog, "cmdDelete")->isEnabled());
    EXPECT_GT(mainWindow.enableSave, marked);
}

// A sequence longer than the editor makes (from a project file) is shown and applied whole, with
// a note that says why nothing can be added to it; a sequence within the limit shows none.
TEST_F(SendSequenceEditor, ASequenceLongerThanTheEditorMakesIsKeptWholeAndSaysSo)
{
    // The limit is pinned because the text of the note quotes it. ScopedValue puts the old value
    // back at the end of the test, after the dialog, which is declared later, is gone.
    const tess::test::ScopedValue<int32_t> limit { ProgramSettings::maximumSequenceLen, 1024 };
    const Elements long3000(3000, 0x55);
    // addSend writes straight into the list and so gets past the limit that holds for typing.
    addSend(QStringLiteral("Long"), long3000);
    addSend(QStringLiteral("Short"), { 0x01 });
    const auto dialog = open<frmEditAction>();
    auto *note = control<QLabel>(*dialog, QStringLiteral("labLengthNote"));
    EXPECT_EQ(editor(*dialog)->sequenceLength(), 3000);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(),
        QStringLiteral(
            "This sequence holds 3000 elements, more than the 1024 a sequence made in the editor "
            "may hold (the tuning value MaximumSequenceLen). It is kept whole: its elements can be "
            "changed or removed, but none added."));

    // In hex these two keys would make one more element. At 3000 of 1024 the editor refuses it and
    // the length stays.
    QTest::keyClicks(editor(*dialog), QStringLiteral("41"));
    EXPECT_EQ(editor(*dialog)->sequenceLength(), 3000) << "nothing added";
    // Removing is still allowed above the limit. The note follows the new count at once, since
    // 2999 is still more than 1024. All elements are equal, so it does not matter which one goes.
    QTest::keyClick(editor(*dialog), Qt::Key_Backspace);
    EXPECT_EQ(note->text().left(30), QStringLiteral("This sequence holds 2999 eleme"));
    typeText(lineEdit(*dialog, "txtActionName"), QStringLiteral("Long, one less"));
    button(*dialog, "cmdApply")->click();
    EXPECT_EQ(elementsOf(sendSeqList[0].sequence), Elements(2999, 0x55));

    // The next record holds one element, so the same label has to be hidden again when the dialog
    // moves on.
    button(*dialog, "cmdForward")->click();
    EXPECT_FALSE(note->isVisible());
}

TEST_F(SendSequenceEditor, ABadIntervalIsCorrectedAndStopsApply)
{
    addSend(QStringLiteral("Ping"), { 0x01 });
    const auto dialog = open<frmEditAction>();
    repeat(*dialog)->click();
    QLineEdit *interval = lineEdit(*dialog, "txtInterval");
    interval->setFocus();
    // A key that leaves no number is undone right away: the text returns to "5" and there is one
    // beep, without a message.
    QTest::keyClicks(interval, QStringLiteral("x"));
    EXPECT_EQ(interval->text(), QStringLiteral("5"));
    EXPECT_EQ(beeper.beeps, 1);

    // The upper bound is not checked while typing but on Apply: 10000 passes the keys, then brings
    // up the message and is replaced by 9999.
    typeText(interval, QStringLiteral("10000"));
    button(*dialog, "cmdApply")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Illegal value. Please correct."));
    EXPECT_EQ(interval->text(), QStringLiteral("9999"));
    // The corrected value is not stored in the same step. The first Apply stops before it writes
    // anything, so repeat in the record is still 0 although the box is checked, and a second Apply
    // is needed.
    EXPECT_EQ(sendSeqList[0].repeat, 0);
    EXPECT_TRUE(button(*dialog, "cmdApply")->isEnabled());
    button(*dialog, "cmdApply")->click();
    // 9999 times 1000 is 9999000, the largest interval the box lets through, and far more than 16
    // bits can hold.
    EXPECT_EQ(sendSeqList[0].repeatInterval, 9999000);
    EXPECT_EQ(sendSeqList[0].repeat, 1);
}

TEST_F(SendSequenceEditor, ASequenceGainingWildcardsLeavesTheAnswersAfterTheQuestion)
{
    addSend(QStringLiteral("Ping"), { 0x01 });
    addSend(QStringLiteral("Pong"), { 0x02 });
    // The second argument is the index of the send sequence used as the answer: "a" and "c" answer
    // with Ping, "b" with Pong. Only the first two may be touched when Ping changes.
    addReceive(QStringLiteral("a"), 0, { 0x10 });
    addReceive(QStringLiteral("b"), 1, { 0x11 });
    addReceive(QStringLiteral("c"), 0, { 0x12 });
    const auto dialog = open<frmEditAction>();
    // "?" adds the wildcard Any behind the existing element, which makes 0x01, Any.
    QTest::keyClicks(editor(*dialog), QStringLiteral("?"));

    messages.script = { MsgBoxResult::cancel };
    button(*dialog, "cmdApply")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    // This refers to an entry inside messages.shown, so it may only be read until the next click
    // or clear() changes that list.
    const MessageBoxRequest &question = messages.shown[0];
    EXPECT_TRUE(
        question.text.startsWith(QStringLiteral("This sequence contains wildcards now. You cannot use")));
    EXPECT_TRUE(
        question.text.endsWith(QStringLiteral("remove this sequence from the receive sequence answers.")));
    EXPECT_EQ(question.buttons, MsgBoxButtons::okCancel);
    EXPECT_EQ(question.defaultButton, 1);
    EXPECT_EQ(question.helpTopic, 21);
    // Cancel has to leave everything as it was: the record, the answers and the save mark. Apply
    // stays on because the wildcard is still in the editor, waiting to be applied.
    EXPECT_EQ(elementsOf(sendSeqList[0].sequence), (Elements { 0x01 }));
    EXPECT_EQ(receiveSeqList[0].answerIndex, 0);
    EXPECT_TRUE(button(*dialog, "cmdApply")->isEnabled());
    EXPECT_EQ(mainWindow.enableSave, 0);

    messages.script = { MsgBoxResult::ok };
    button(*dialog, "cmdApply")->click();
    EXPECT_EQ(elementsOf(sendSeqList[0].sequence), (Elements { 0x01, Any }));
    // After OK the receive sequences that answered with index 0 get -1, meaning no answer. "b"
    // keeps index 1, because no send sequence was removed and no index moves.
    EXPECT_EQ(receiveSeqList[0].answerIndex, -1);
    EXPECT_EQ(receiveSeqList[1].answerIndex, 1);
    EXPECT_EQ(receiveSeqList[2].answerIndex, -1);

    // No longer an answer: more wildcards need no question.
    messages.shown.clear();
    QTest::keyClicks(editor(*dialog), QStringLiteral("#"));
    button(*dialog, "cmdApply")->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(elementsOf(sendSeqList[0].sequence), (Elements { 0x01, Any, Opt }));
    EXPECT_EQ(receiveSeqList[1].answerIndex, 1);
}

TEST_F(SendSequenceEditor, RenamingAnAnswerRedrawsTheReceiveListAndDeletingItAsksTheLongerQuestion)
{
    addSend(QStringLiteral("Ping"), { 0x01 });
    addSend(QStringLiteral("Pong"), { 0x02 });
    addReceive(QStringLiteral("a"), 0, { 0x10 });
    addReceive(QStringLiteral("b"), 1, { 0x11 });
    const auto dialog = open<frmEditAction>();
    typeText(lineEdit(*dialog, "txtActionName"), QStringLiteral("Ping!"));
    button(*dialog, "cmdApply")->click();
    // A receive sequence refers to its answer by index, so the new name changes no receive record.
    // The receive list is still refreshed, exactly once.
    EXPECT_EQ(mainWindow.receiveRefreshes, 1);

    messages.script = { MsgBoxResult::ok };
    button(*dialog, "cmdDelete")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(
        messages.shown[0].text.contains(QStringLiteral("use this Send Sequence as an automatic answer")));
    // Deleting index 0 does two things to the answers: those that pointed to it become -1, and
    // higher ones move down by one. "b" goes from 1 to 0 and so still means Pong; without the
    // shift it would point past the end of a list of one.
    EXPECT_EQ(receiveSeqList[0].answerIndex, -1);
    EXPECT_EQ(receiveSeqList[1].answerIndex, 0);
    // The dialog stays at index 0, where the following sequence has moved up.
    EXPECT_EQ(lineEdit(*dialog, "txtActionName")->text(), QStringLiteral("Pong"));
}

TEST_F(SendSequenceEditor, ANewSlotLeftEmptyStoresNothingAndOkCloses)
{
    const auto dialog = open<frmEditAction>();
    // Typing and clearing the name leaves the slot as empty as before but marks the dialog as
    // changed, which is why Apply is on. OK must then close without adding a record, telling the
    // host or raising the save mark.
    typeText(lineEdit(*dialog, "txtActionName"), QStringLiteral("x"));
    lineEdit(*dialog, "txtActionName")->clear();
    ASSERT_TRUE(button(*dialog, "cmdApply")->isEnabled());
    button(*dialog, "cmdOK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(sendSeqCount, 0);
    EXPECT_TRUE(host.added.empty());
    EXPECT_EQ(mainWindow.enableSave, 0);
}

} // namespace
