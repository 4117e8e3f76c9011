// The receive-sequence editor on the offscreen platform, controls found by their names: a new
// receive sequence with answer and checksum applied into the list and saved with the project,
// the answer list's selection for answers it does not offer, browsing with pending changes,
// deleting by emptying, a full list, fast entry and the answer page in Monitoring mode.

#include "editors/frmEditEvent.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "tests/common/scoped_state.h"
#include "tests/editors/sequence_editor_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>

using namespace editorstest;
using namespace modSequenceManagement;

namespace {

// Adds access to the answer list and the tabs of the dialog to the shared sequence editor fixture.
class ReceiveSequenceEditor : public SequenceEditorTest
{
protected:
    // Lists the entries in order, so one comparison covers what is offered and at which position.
    static QStringList answerEntries(const QWidget &dialog)
    {
        QStringList entries;
        QComboBox *answers = combo(dialog, "ComboAnswer");
        for (int index = 0; index < answers->count(); ++index)
            entries << answers->itemText(index);
        return entries;
    }
    // Only the page of the selected tab takes input.
    static void selectTab(const QWidget &dialog, int tab)
    {
        control<QTabBar>(dialog, QStringLiteral("tbsEvent"))->setCurrentIndex(tab);
    }
};

// The trigger option's long caption is the box's own text, wrapped within the dialog: a click
// on the text ticks the box as a click on the box does.
TEST_F(ReceiveSequenceEditor, ClickOnTheTriggerCaptionTicksTheBox)
{
    const auto dialog = open<frmEditEvent>();
    selectTab(*dialog, 2);
    QCoreApplication::processEvents(); // lays the page out
    auto *trigger = control<QCheckBox>(*dialog, QStringLiteral("chkTrigger"));
    EXPECT_EQ(trigger->text(),
        QStringLiteral("Use this sequence as a trigger for the snapshot: If the sequence appears in the "
                       "communication data received, Tessaline will create a snapshot of this data in "
                       "the communication window. "));
    EXPECT_LE(trigger->geometry().right(), trigger->parentWidget()->width());
    // Two font heights or more mean that the caption takes at least two lines.
    EXPECT_GE(trigger->height(), 2 * trigger->fontMetrics().height()) << "the caption wraps";
    // The state on opening is remembered rather than assumed, so each click just has to reverse
    // it.
    const bool ticked = trigger->isChecked();
    QTest::mouseClick(trigger, Qt::LeftButton, Qt::NoModifier, trigger->rect().center());
    EXPECT_NE(trigger->isChecked(), ticked);
    // Four pixels in from the lower right corner, well away from the tick mark and still inside
    // the box.
    QTest::mouseClick(trigger, Qt::LeftButton, Qt::NoModifier, trigger->rect().bottomRight() - QPoint(4, 4));
    EXPECT_EQ(trigger->isChecked(), ticked);
}

TEST_F(ReceiveSequenceEditor, OpensOnTheNewSlotWithTheDefaultsOfANewSequence)
{
    addReceive(QStringLiteral("First"), -1, { 0x41 });
    // First has index 0, so index 1 is the free slot behind it.
    receiveEditorIndex = 1;
    const auto dialog = open<frmEditEvent>();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Receive Sequence"));
    EXPECT_EQ(control<QLabel>(*dialog, QStringLiteral("lblEventID"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(lineEdit(*dialog, "txtEventName")->text().isEmpty());
    EXPECT_TRUE(control<QCheckBox>(*dialog, QStringLiteral("chkTrigger"))->isChecked());
    EXPECT_EQ(combo(*dialog, "ComboAnswer")->currentText(), QStringLiteral("No Answer"));
    EXPECT_EQ(combo(*dialog, "comboValidation")->currentText(), QStringLiteral("Detect Checksum OK"));
    EXPECT_EQ(combo(*dialog, "comboChecksumSpec")->currentText(), QStringLiteral("# (off, no checksum)"));
    EXPECT_EQ(control<QLabel>(*dialog, QStringLiteral("labCursorPos"))->text(), QStringLiteral("Pos. 1 / 0"));
    // The free slot holds nothing to delete and has no slot after it, but First lies before it.
    EXPECT_FALSE(button(*dialog, "cmdDelete")->isEnabled());
    EXPECT_FALSE(button(*dialog, "cmdForward")->isEnabled());
    EXPECT_TRUE(button(*dialog, "cmdBack")->isEnabled());
    EXPECT_FALSE(button(*dialog, "cmdApply")->isEnabled());
    // A default button would react to Return, which the dialog uses for moving from name to
    // sequence to the next slot.
    EXPECT_FALSE(button(*dialog, "cmdOK")->isDefault());
    EXPECT_FALSE(control<QWidget>(*dialog, QStringLiteral("rtfDoc"))->isEnabled());
}

TEST_F(ReceiveSequenceEditor, AppliesASequenceWithAnswerAndChecksumIntoTheListAndTheProject)
{
    addSend(QStringLiteral("Ping"), { 0x01 });
    addSend(QStringLiteral("Wild"), { 0x01, Any });
    addSend(QStringLiteral("Pong"), { 0x02 });
    receiveEditorIndex = 0;
    const auto dialog = open<frmEditEvent>();
    // Send sequences with wildcards are no answer.
    EXPECT_EQ(answerEntries(*dialog), (QStringList { "No Answer", "0:  Ping", "2:  Pong" }));

    typeText(lineEdit(*dialog, "txtEventName"), QStringLiteral("Reply"));
    typeSequence(*dialog, QStringLiteral("0A0B0C"));
    // Position 2 is Pong: No Answer takes position 0 and Ping 1. It equals Pong's send index here
    // just because the skipped Wild makes up for the entry No Answer.
    combo(*dialog, "ComboAnswer")->setCurrentIndex(2);
    combo(*dialog, "comboChecksumSpec")->setCurrentIndex(1);
    combo(*dialog, "comboValidation")->setCurrentIndex(1);
    selectTab(*dialog, 1);
    typeText(lineEdit(*dialog, "TxtComment"), QStringLiteral("got it"));
    selectTab(*dialog, 3);
    control<QCheckBox>(*dialog, QStringLiteral("chkStop"))->click();
    ASSERT_TRUE(button(*dialog, "cmdApply")->isEnabled());
    button(*dialog, "cmdApply")->click();

    ASSERT_EQ(receiveSeqCount, 1);
    const ReceiveSequenceRecord &record = receiveSeqList[0];
    EXPECT_EQ(record.name, QStringLiteral("Reply"));
    EXPECT_EQ(elementsOf(record.sequence), (Elements { 0x0A, 0x0B, 0x0C }));
    EXPECT_EQ(record.answerIndex, 2);
    EXPECT_EQ(record.answerName, QStringLiteral("Pong"));
    // The record holds the example line itself, not its position.
    EXPECT_EQ(record.checksumSpec, ClChecksumCalc::exampleLines().at(1));
    EXPECT_EQ(record.checksumValidation, 1);
    EXPECT_EQ(record.comment, QStringLiteral("got it"));
    EXPECT_EQ(record.stopCommunication, 1);
    // Not touched in this test: the box is ticked for a new sequence and is stored that way.
    EXPECT_EQ(record.snapshotTrigger, 1);
    // The new entry is reported once, with its index, though several fields were changed.
    EXPECT_EQ(host.added, (std::vector<int16_t> { 0 }));
    EXPECT_EQ(mainWindow.enableSave, 1);
    EXPECT_FALSE(button(*dialog, "cmdApply")->isEnabled());
    EXPECT_TRUE(button(*dialog, "cmdDelete")->isEnabled());
    // Forward now leads to the free slot behind the new entry.
    EXPECT_TRUE(button(*dialog, "cmdForward")->isEnabled());
    dialog->close();

    QTemporaryDir folder;
    int16_t version = 0;
    ASSERT_TRUE(
        ProgramSettings::saveProjectFile(folder.path() + QLatin1Char('/'), QStringLiteral("Demo"), version));
    // With both lists empty, what is checked below can only have come from the project file.
    clearReceiveSeqList();
    clearSendSeqList();
    QString name = QStringLiteral("Demo");
    ASSERT_TRUE(ProgramSettings::loadProjectFile(folder.path() + QLatin1Char('/'), name, false));
    ASSERT_EQ(receiveSeqCount, 1);
    EXPECT_EQ(receiveSeqList[0].name, QStringLiteral("Reply"));
    EXPECT_EQ(elementsOf(receiveSeqList[0].sequence), (Elements { 0x0A, 0x0B, 0x0C }));
    EXPECT_EQ(receiveSeqList[0].answerIndex, 2);
    EXPECT_EQ(receiveSeqList[0].checksumSpec, ClChecksumCalc::exampleLines().at(1));
    EXPECT_EQ(receiveSeqList[0].comment, QStringLiteral("got it"));
}

TEST_F(ReceiveSequenceEditor, AnAnswerTheListDoesNotOfferIsKeptNotReplacedByTheLastShown)
{
    addSend(QStringLiteral("Ping"), { 0x01 });
    addSend(QStringLiteral("Wild"), { Any });
    addReceive(QStringLiteral("Answers Ping"), 0, { 0x10 });
    // Wild has a wildcard and is not offered as an answer, but a stored record can still refer to
    // it by index 1.
    addReceive(QStringLiteral("Answers Wild"), 1, { 0x11 });
    receiveEditorIndex = 0;
    const auto dialog = open<frmEditEvent>();
    EXPECT_EQ(combo(*dialog, "ComboAnswer")->currentText(), QStringLiteral("0:  Ping"));

    button(*dialog, "cmdForward")->click();
    // No selection, which is neither No Answer at position 0 nor Ping left over from the record
    // before.
    EXPECT_EQ(combo(*dialog, "ComboAnswer")->currentIndex(), -1);
    selectTab(*dialog, 1);
    // Changing another field makes Apply available without touching the answer list.
    typeText(lineEdit(*dialog, "TxtComment"), QStringLiteral("changed"));
    selectTab(*dialog, 0);
    button(*dialog, "cmdApply")->click();
    // An empty selection keeps the stored index. Had it been taken for No Answer, this would be
    // -1.
    EXPECT_EQ(receiveSeqList[1].answerIndex, 1);
    EXPECT_EQ(receiveSeqList[1].comment, QStringLiteral("changed"));

    // A choice of the user is stored.
    combo(*dialog, "ComboAnswer")->setCurrentIndex(0);
    button(*dialog, "cmdApply")->click();
    // Position 0, No Answer, is stored as -1, unlike the empty selection before.
    EXPECT_EQ(receiveSeqList[1].answerIndex, -1);
    EXPECT_EQ(receiveSeqList[0].answerIndex, 0);
}

TEST_F(ReceiveSequenceEditor, BrowsingWithPendingChangesAppliesOnYesAndDropsOnNo)
{
    struct Case
    {
        MsgBoxResult answer;
        QString storedName;
    };
    for (const Case &c : { Case { MsgBoxResult::yes, QStringLiteral("Renamed") },
             Case { MsgBoxResult::no, QStringLiteral("First") } }) {
        // Applied in the first round, Renamed would still stand in the list in the second.
        resetSequenceState();
        addReceive(QStringLiteral("First"), -1, { 0x01 });
        addReceive(QStringLiteral("Second"), -1, { 0x02 });
        receiveEditorIndex = 0;
        const auto dialog = open<frmEditEvent>();
        typeText(lineEdit(*dialog, "txtEventName"), QStringLiteral("Renamed"));
        messages.shown.clear();
        // Set before the click, since the question is asked and answered while click runs.
        messages.script = { c.answer };
        button(*dialog, "cmdForward")->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Edit Receive Sequence"));
        EXPECT_EQ(receiveSeqList[0].name, c.storedName);
        // Both replies move on to Second; they differ just in what is stored for First.
        EXPECT_EQ(receiveEditorIndex, 1);
        EXPECT_EQ(lineEdit(*dialog, "txtEventName")->text(), QStringLiteral("Second"));
        EXPECT_FALSE(button(*dialog, "cmdApply")->isEnabled());
    }
}

TEST_F(ReceiveSequenceEditor, ApplyDeletesASequenceEmptiedOfNameAndElementsAndStoresNothingForAnEmptySlot)
{
    addReceive(QStringLiteral("First"), -1, { 0x01 });
    addReceive(QStringLiteral("Second"), -1, { 0x02 });
    receiveEditorIndex = 0;
    const auto dialog = open<frmEditEvent>();
    // Blanks alone count as no name. With the elements cleared as well, nothing of the entry is
    // left, and Apply deletes it.
    typeText(lineEdit(*dialog, "txtEventName"), QStringLiteral("   "));
    editor(*dialog)->clearSequence();
    button(*dialog, "cmdApply")->click();
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(receiveSeqCount, 1);
    // Second has moved up to index 0 and is shown there.
    EXPECT_EQ(lineEdit(*dialog, "txtEventName")->text(), QStringLiteral("Second"));

    button(*dialog, "cmdForward")->click();
    // One blank is a change in the free slot but nothing worth storing, so OK closes the dialog
    // and the list keeps its one entry.
    typeText(lineEdit(*dialog, "txtEventName"), QStringLiteral(" "));
    button(*dialog, "cmdOK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(receiveSeqCount, 1);
    EXPECT_TRUE(host.added.empty());
}

TEST_F(ReceiveSequenceEditor, AFullListKeepsTheEntriesAndTheDialogOpen)
{
    // Fills up to one below the maximum, which already counts as full: the last slot stays free
    // for the sequence being edited.
    while (receiveSeqCount < ProgramSettings::maximumSequenceListSize - 1)
        addReceive(QStringLiteral("r"), -1, { 0x01 });
    receiveEditorIndex = receiveSeqCount;
    const auto dialog = open<frmEditEvent>();
    typeText(lineEdit(*dialog, "txtEventName"), QStringLiteral("One too many"));
    typeSequence(*dialog, QStringLiteral("FF"));
    button(*dialog, "cmdOK")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Maximum number of Receive Sequences reached"));
    EXPECT_TRUE(dialog->isVisible());
    // The entry is neither stored nor lost: Apply stays available and the name stays in its field.
    EXPECT_TRUE(button(*dialog, "cmdApply")->isEnabled());
    EXPECT_EQ(lineEdit(*dialog, "txtEventName")->text(), QStringLiteral("One too many"));
    EXPECT_EQ(mainWindow.enableSave, 0);
    // The slot behind the last entry must not keep elements of the refused sequence.
    EXPECT_EQ(receiveSeqList[std::size_t(receiveSeqCount)].sequence.size(), 0);
}

TEST_F(ReceiveSequenceEditor, EnterEntersNewSequencesInARow)
{
    const auto dialog = open<frmEditEvent>();
    // Focus goes to a widget of the active window only; otherwise the hasFocus checks would fail.
    dialog->activateWindow();
    QLineEdit *name = lineEdit(*dialog, "txtEventName");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("One"));
    // The first Return moves on to the sequence; the second, in the sequence field, applies the
    // entry and opens the next free slot with the focus in the name.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(editor(*dialog)->hasFocus());
    QTest::keyClicks(editor(*dialog), QStringLiteral("0102"));
    QTest::keyClick(editor(*dialog), Qt::Key_Return);
    ASSERT_EQ(receiveSeqCount, 1);
    EXPECT_EQ(receiveSeqList[0].name, QStringLiteral("One"));
    EXPECT_EQ(receiveEditorIndex, 1);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(name->hasFocus());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ReceiveSequenceEditor, SwitchingTheEditModeSwitchesTheMainWindowButMarksNothing)
{
    addReceive(QStringLiteral("First"), -1, { 0x41 });
    const auto dialog = open<frmEditEvent>();
    EXPECT_TRUE(mainWindow.displayModes.empty());
    control<QAbstractButton>(*dialog, QStringLiteral("OptionEditMode_2"))->click();
    EXPECT_EQ(mainWindow.displayModes, (std::vector<int16_t> { SequenceRepresentation::Decimal }));
    EXPECT_EQ(sequenceEditMode, SequenceRepresentation::Decimal);
    EXPECT_EQ(editor(*dialog)->editMode(), SequenceRepresentation::Decimal);
    // The mode changes how elements are shown, not the record, so there is nothing to apply.
    EXPECT_FALSE(button(*dialog, "cmdApply")->isEnabled());
}

TEST_F(ReceiveSequenceEditor, InMonitoringModeTheAnswerCannotBeChosen)
{
    // Set before the dialog is opened, which then finds Monitoring mode in force, and put back
    // when the test ends.
    tess::test::ScopedValue<int32_t> monitoring(ProgramSettings::commSettings.CommType, 1);
    const auto dialog = open<frmEditEvent>();
    EXPECT_FALSE(combo(*dialog, "ComboAnswer")->isEnabled());
    // isVisible also asks for visible parents, so this shows that the page with the note is in
    // front when the dialog opens.
    EXPECT_TRUE(control<QLabel>(*dialog, QStringLiteral("labSendAnswerNotPossible"))->isVisible());
    EXPECT_FALSE(control<QLabel>(*dialog, QStringLiteral("labActionsWithoutWildcards"))->isVisible());
    EXPECT_FALSE(control<QLabel>(*dialog, QStringLiteral("labWebScripting2"))->isVisible());
}

} // namespace
