// The wildcard dialog on the offscreen platform, controls found by their names: the runs of a
// send sequence filled in one after the other, the Send button and its minimum, Cancel, the
// dialog behind the send engine's seam, and the walk itself for a sequence without runs.

#include "comm/MdMain.h"
#include "editors/EditSequence.h"
#include "editors/SendSequenceParameterRuns.h"
#include "editors/WildcardParameterDialog.h"
#include "editors/frmSendSequenceParameter.h"
#include "sequence/InternalError.h"
#include "tests/common/scoped_state.h"
#include "tests/editors/editors_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace editorstest;

namespace {

// A run is a group of neighbouring wildcards, and the dialog asks for one run at a time. The tests
// hand in the sequence through originalSeq, fill the runs by keys or button, and read the result
// from expandedSeq() once success() is true.
class SendSequenceParameter : public EditorsTest
{
protected:
    // The labels and the typed values are compared as hex digits, so the global representation is
    // fixed before a dialog is created.
    SendSequenceParameter() { modSequenceManagement::sequenceEditMode = SequenceRepresentation::HEX; }

    std::unique_ptr<frmSendSequenceParameter> open(const Elements &original)
    {
        auto dialog = std::make_unique<frmSendSequenceParameter>(nullptr);
        // The sequence has to be in place before show(), because the labels already describe the
        // first run when the window comes up.
        dialog->originalSeq = sequenceOf(original);
        dialog->show();
        // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which
        // does not compile in a function that returns the dialog.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    static QString text(const QWidget &dialog, const char *name)
    {
        const QString objectName = QLatin1String(name);
        // Buttons and labels share this helper. The button is looked up first and may be missing;
        // only then does the name have to belong to a label.
        if (auto *button = dialog.findChild<QPushButton *>(objectName))
            return button->text();
        return control<QLabel>(dialog, objectName)->text();
    }

    static QPushButton *sendButton(const QWidget &dialog)
    {
        return control<QPushButton>(dialog, QStringLiteral("cmdSend"));
    }

    // Types the value of the current run and takes it with Enter.
    static void fillIn(const QWidget &dialog, const QString &hex)
    {
        auto *editor = control<EditSequence>(dialog, QStringLiteral("EditSequence1"));
        QTest::keyClicks(editor, hex);
        // Enter takes the run only when enough bytes are there. With too few, the dialog stays on
        // the same run.
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

TEST_F(SendSequenceParameter, FillsTheRunsOneAfterTheOtherBetweenTheTextBeforeAndAfter)
{
    const auto dialog = open({ 0x01, Any, Any, 0x02, Opt, 0x03 });
    EXPECT_EQ(text(*dialog, "labParNo_1"), QStringLiteral("1"));
    // The required number counts only the "?" wildcards of the run: two here, and none for the "#"
    // run that follows.
    EXPECT_EQ(text(*dialog, "labCharsRequired_1"), QStringLiteral("2"));
    EXPECT_EQ(text(*dialog, "labSequenceBefore"), QStringLiteral("01"));
    EXPECT_EQ(text(*dialog, "labWildcards"), QStringLiteral("?? ??"));
    EXPECT_EQ(text(*dialog, "labSequenceAfter"), QStringLiteral("02 ## 03"));
    EXPECT_EQ(text(*dialog, "cmdSend"), QStringLiteral("Next >"));
    EXPECT_FALSE(sendButton(*dialog)->isEnabled());

    QTest::keyClicks(control<EditSequence>(*dialog, QStringLiteral("EditSequence1")), QStringLiteral("AABB"));
    ASSERT_TRUE(sendButton(*dialog)->isEnabled());
    sendButton(*dialog)->click();

    EXPECT_EQ(text(*dialog, "labParNo_1"), QStringLiteral("2"));
    // The text before the second run shows what was entered for the first one, followed by the
    // fixed byte: 01, AA BB, 02.
    EXPECT_EQ(text(*dialog, "labSequenceBefore"), QStringLiteral("01 AA BB 02"));
    EXPECT_EQ(text(*dialog, "labWildcards"), QStringLiteral("##"));
    EXPECT_EQ(text(*dialog, "labSequenceAfter"), QStringLiteral("03"));
    EXPECT_EQ(text(*dialog, "labCharsRequired_1"), QStringLiteral("0"));
    EXPECT_EQ(text(*dialog, "cmdSend"), QStringLiteral("Send"));
    ASSERT_TRUE(sendButton(*dialog)->isEnabled()); // "#" only: nothing needs to be entered
    sendButton(*dialog)->click();

    EXPECT_TRUE(dialog->success());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The "#" left empty adds no element, so six elements of the original become five.
    EXPECT_EQ(elementsOf(dialog->expandedSeq()), (Elements { 0x01, 0xAA, 0xBB, 0x02, 0x03 }));
}

TEST_F(SendSequenceParameter, ThreeRunsAreNumberedAndFilledRunByRun)
{
    // The runs are Any, then Any Opt, then Any. The middle one needs one byte and has room for
    // two, and "0203" fills both.
    const auto dialog = open({ Any, 0x10, Any, Opt, 0x20, 0x21, Any });
    const std::pair<const char *, const char *> runs[]
        = { { "1", "Next >" }, { "2", "Next >" }, { "3", "Send" } };
    const QString values[] = { QStringLiteral("01"), QStringLiteral("0203"), QStringLiteral("04") };
    for (std::size_t run = 0; run < 3; ++run) {
        // success() has to stay false between runs and turn true only when the last one is taken,
        // since a caller would otherwise read a sequence that is filled in only partly.
        ASSERT_FALSE(dialog->success());
        EXPECT_EQ(text(*dialog, "labParNo_1"), QLatin1String(runs[run].first));
        EXPECT_EQ(text(*dialog, "cmdSend"), QLatin1String(runs[run].second));
        if (run == 0) {
            EXPECT_EQ(text(*dialog, "labSequenceBefore"), QString()); // the run opens the sequence
        }
        if (run == 2) {
            EXPECT_EQ(text(*dialog, "labSequenceAfter"), QString()); // the run ends it
        }
        fillIn(*dialog, values[run]);
    }
    EXPECT_TRUE(dialog->success());
    EXPECT_EQ(elementsOf(dialog->expandedSeq()), (Elements { 0x01, 0x10, 0x02, 0x03, 0x20, 0x21, 0x04 }));
}

TEST_F(SendSequenceParameter, TooFewBytesKeepSendOffInRedAndTheEditorTakesNoMoreThanTheRun)
{
    const auto dialog = open({ Any, Any, 0x05 });
    auto *editor = control<EditSequence>(*dialog, QStringLiteral("EditSequence1"));
    EXPECT_EQ(dialog->focusWidget(), editor);
    // AA is the first of two required bytes. The "?" is refused, because a value filled in for a
    // wildcard may not be a wildcard itself.
    QTest::keyClicks(editor, QStringLiteral("AA?"));
    EXPECT_FALSE(sendButton(*dialog)->isEnabled());
    for (const char *name : { "labCharsRequired_0", "labCharsRequired_1" })
        EXPECT_EQ(control<QLabel>(*dialog, QLatin1String(name))->palette().color(QPalette::WindowText),
            QColor(255, 0, 0))
            << name;
    QTest::keyClick(editor, Qt::Key_Return); // reaches the editor: nothing is sent
    EXPECT_FALSE(dialog->success());
    EXPECT_TRUE(dialog->isVisible());

    // BB completes the run and CC would be a third byte in a run of two. Had the "?" been taken
    // before, there would have been no room for BB, and the result below would differ.
    QTest::keyClicks(editor, QStringLiteral("BBCC"));
    EXPECT_EQ(editor->sequenceLength(), 2);
    EXPECT_TRUE(sendButton(*dialog)->isEnabled());
    // The normal text colour depends on the platform's palette, so it is taken from a neighbouring
    // label and not written as a fixed value.
    EXPECT_EQ(
        control<QLabel>(*dialog, QStringLiteral("labCharsRequired_0"))->palette().color(QPalette::WindowText),
        control<QLabel>(*dialog, QStringLiteral("labParNo_0"))->palette().color(QPalette::WindowText));
    // A lower bound only, since the refused third byte consists of two key strokes.
    EXPECT_GE(beeper.beeps, 2); // "?" and the third byte
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(elementsOf(dialog->expandedSeq()), (Elements { 0xAA, 0xBB, 0x05 }));
}

TEST_F(SendSequenceParameter, CancelOnALaterRunSendsNothing)
{
    const auto dialog = open({ Any, 0x00, Any });
    fillIn(*dialog, QStringLiteral("11"));
    EXPECT_EQ(text(*dialog, "labParNo_1"), QStringLiteral("2"));
    // The first run has already been taken with 11, yet Cancel on the second one gives up the
    // whole sequence and not just the current run.
    control<QPushButton>(*dialog, QStringLiteral("cmdCancel"))->click();
    EXPECT_FALSE(dialog->success());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(SendSequenceParameter, ComingUpAgainKeepsTheRunsEntered)
{
    const auto dialog = open({ Any, 0x00, Any });
    fillIn(*dialog, QStringLiteral("11"));
    // A second show and an activation must not start the walk again. That would throw away the 11
    // entered and go back to run 1. The activation is sent by hand so that the test does not
    // depend on the window system for it.
    dialog->hide();
    dialog->show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(dialog.get(), &activate);
    EXPECT_EQ(text(*dialog, "labParNo_1"), QStringLiteral("2"));
    EXPECT_EQ(text(*dialog, "labSequenceBefore"), QStringLiteral("11 00"));
}

TEST_F(SendSequenceParameter, HelpShowsItsTopic)
{
    // The help location is set for this test only and restored when it ends.
    tess::test::ScopedValue<QString> helpFolder(MdMain::current().helpFile, QStringLiteral("help"));
    const auto dialog = open({ Any });
    control<QPushButton>(*dialog, QStringLiteral("cmdHelp"))->click();
    ASSERT_EQ(help.asked.size(), 1u);
    EXPECT_EQ(help.asked[0].topic, 15);
}

TEST_F(SendSequenceParameter, ACopyMadeInTheEditorBecomesTheProgramsClipboard)
{
    // Not const, because the dialog is destroyed by reset() below. The copied elements and their
    // hex text have to be in the program's clipboard after the dialog is gone.
    auto dialog = open({ Any, Any });
    auto *editor = control<EditSequence>(*dialog, QStringLiteral("EditSequence1"));
    QTest::keyClicks(editor, QStringLiteral("1234"));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    dialog.reset();
    EXPECT_EQ(elementsOf(modSequenceManagement::clipboardSequence), (Elements { 0x12, 0x34 }));
    EXPECT_EQ(modSequenceManagement::clipboardText, QStringLiteral("12 34"));
}

TEST_F(SendSequenceParameter, TheSendEnginesQuestionIsAnsweredByTheDialog)
{
    QWidget owner;
    WildcardParameterDialog service(&owner);
    // fillInWildcards does not return until its modal dialog is closed, so the input is queued
    // before the call. The zero timer fires inside the dialog's own event loop, when the dialog is
    // the active modal widget. The value and the flag are captured by copy because the callback
    // runs after this lambda has returned.
    const auto answer = [](const QString &value, bool send) {
        QTimer::singleShot(0, [value, send] {
            auto *dialog = qobject_cast<frmSendSequenceParameter *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto *editor = dialog->findChild<EditSequence *>(QStringLiteral("EditSequence1"));
            QTest::keyClicks(editor, value);
            dialog->findChild<QPushButton *>(send ? QStringLiteral("cmdSend") : QStringLiteral("cmdCancel"))
                ->click();
        });
    };
    // The 0x99 shows that the result replaces the old content: 01 7F comes back, with nothing left
    // in front of it or behind it.
    ClSequence expanded = sequenceOf({ 0x99 });
    answer(QStringLiteral("7F"), true);
    EXPECT_TRUE(service.fillInWildcards(sequenceOf({ 0x01, Any }), expanded));
    EXPECT_EQ(elementsOf(expanded), (Elements { 0x01, 0x7F }));

    answer(QStringLiteral("7F"), false);
    EXPECT_FALSE(service.fillInWildcards(sequenceOf({ 0x01, Any }), expanded));
    EXPECT_EQ(elementsOf(expanded), (Elements { 0x01, 0x7F }));
}

TEST_F(SendSequenceParameter, ASequenceWithoutRunsIsAnInternalError)
{
    // The walk is used here without a dialog. resetState() comes first, so that nextParameter()
    // starts looking for a run at the beginning.
    SendSequenceParameterRuns runs;
    runs.resetState();
    // Callers have to bring a sequence with at least one wildcard. Without one the walk does not
    // return an empty result: it reports the internal error once and throws.
    EXPECT_THROW(runs.nextParameter(sequenceOf({ 0x01, 0x02 })), InternalErrorException);
    ASSERT_EQ(internalErrors.reports.size(), 1);
    EXPECT_TRUE(internalErrors.reports[0].contains(
        QStringLiteral("Internal error 1002 in module frmSendSequenceParameter")));
    EXPECT_TRUE(internalErrors.reports[0].endsWith(QStringLiteral("original sequence without wildcards")));
}

} // namespace
