/*
 * Drives the Find dialog through the real main window: a test puts text into a communication
 * window, opens the dialog by its menu action, works its controls by object name and then reads
 * the window's selection, the next search position and the recorded message boxes. Representation
 * 1 reads text as hex bytes and 2 as decimal, and the same numbers select the window tab. The
 * sequence lists and communication.commStopped are shared beyond one test, so the fixture resets
 * the lists and tests that change commStopped set it back.
 */
#include "display/CommWindows.h"
#include "editors/EditSequence.h"
#include "platform/fakes/FakePrintDialog.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/ReceiveSeqList.h"
#include "ui/SendSeqList.h"
#include "ui/frmFind.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using tess::test::Elements;

class FindDialog : public uitest::LoadedMainWindow
{
protected:
    // The lists are global, so they are allocated afresh here and again in the destructor;
    // otherwise sends added by one test would show up in the combo boxes of the next.
    FindDialog()
    {
        modSequenceManagement::allocateSequenceLists();
        window->show();
    }

    ~FindDialog() override { modSequenceManagement::allocateSequenceLists(); }

    // The window's text, put in directly.
    void showText(int representation, const QString &text)
    {
        // The tab is switched before the text goes in, because the dialog takes its edit mode from
        // the representation the window is showing.
        window->commWindows().tsTabCommunication()->setCurrentIndex(representation);
        window->commWindows().setCommTabs();
        window->commWindows().rtfWin(representation)->setPlainText(text);
    }

    // Positions count characters, with the anchor at start and the caret at end. Equal values
    // leave a bare caret, which is how tests drop a selection.
    void select(int representation, int start, int end)
    {
        CommWindowView &view = *window->commWindows().rtfWin(representation);
        QTextCursor cursor(view.document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
    }

    QString selected(int representation) const
    {
        return window->commWindows().rtfWin(representation)->textCursor().selectedText();
    }

    // Edit > Find Sequence in Communication Window.
    frmFind *open()
    {
        window->findChild<QAction *>(QStringLiteral("mnuEditFindSequence"))->trigger();
        // A dialog that was closed can remain a child until its deferred deletion runs, so the
        // visible one is picked. Null means that the action opened nothing.
        const QList<frmFind *> open = window->findChildren<frmFind *>();
        for (frmFind *dialog : open) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    template <class T> static T *control(frmFind *dialog, const char *name)
    {
        T *found = dialog->findChild<T *>(QLatin1String(name));
        // EXPECT is used because gtest's ASSERT macros cannot appear in a function that returns a
        // value. The message names the missing control.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void addSend(const QString &name, const Elements &elements)
    {
        using namespace modSequenceManagement;
        // The record at index sendSeqCount is filled first and then taken into the list by
        // sendSeq_addNewElement. Swapping the steps would write to a different slot.
        SendSequenceRecord &record = sendSeqList[std::size_t(sendSeqCount)];
        record.name = name;
        record.sequence = tess::test::sequenceOf(elements);
        sendSeq_addNewElement();
    }

    // Holds every box since the test began or last cleared boxes.shown, so comparing the whole
    // list also catches an unexpected extra box.
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest &box : boxes.shown)
            texts.append(box.text);
        return texts;
    }
};

TEST_F(FindDialog, findNextWalksThroughTheMatchesAndSaysWhenItIsDone)
{
    // The pattern 41 42 occurs at characters 0 to 5 and again at 9 to 14.
    showText(1, QStringLiteral("41 42 43 41 42"));
    frmFind *dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Find Sequence In Communication Window"));
    EXPECT_TRUE(window->nonmodalFindFormVisible());
    EXPECT_FALSE(dialog->isModal());
    auto *findNext = control<QPushButton>(dialog, "cmdFindDefinedSequence");
    EXPECT_FALSE(findNext->isEnabled()) << "no sequence yet";
    auto *editor = control<EditSequence>(dialog, "EditSequence1");
    EXPECT_EQ(editor->editMode(), 1) << "the window's representation";
    EXPECT_EQ(editor->specialCharactersAllowed(), QStringLiteral("R?#"));
    // The end marker closes the sequence and is not part of what is searched for.
    const SequenceElement pattern[] = { 0x41, 0x42, sequenceEndMarker };
    editor->setSequence(pattern);
    ASSERT_TRUE(findNext->isEnabled());

    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(selected(1), QStringLiteral("41 42"));
    // The next search starts where the match ended, so the second click finds the one at 9 rather
    // than the first again.
    EXPECT_EQ(window->commWindows().findStartPosition(), 5);
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(window->commWindows().rtfWin(1)->textCursor().selectionStart(), 9);
    EXPECT_TRUE(boxes.shown.empty());
    QTest::mouseClick(findNext, Qt::LeftButton);
    ASSERT_EQ(boxTexts(), QStringList { "Finished searching for user defined sequence" });
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::exclamation);
    EXPECT_EQ(boxes.shown[0].title, dialog->windowTitle());
    // Reporting the end also rewinds, so a further click would search from the top.
    EXPECT_EQ(window->commWindows().findStartPosition(), 0);
}

TEST_F(FindDialog, aSelectionBecomesTheDialogsSequenceInTheWindowsRepresentation)
{
    showText(2, QStringLiteral("065 066 067"));
    // Characters 4 to 11 are "066 067", which the dialog must read as decimal 66 and 67, not as
    // hex.
    select(2, 4, 11);
    frmFind *dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(control<QTabBar>(dialog, "tbsFind")->currentIndex(), 2);
    EXPECT_TRUE(control<QWidget>(dialog, "picOptions_2")->isVisible());
    EXPECT_TRUE(control<QRadioButton>(dialog, "OptionEditMode_2")->isChecked());
    auto *editor = control<EditSequence>(dialog, "EditSequence1");
    std::vector<SequenceElement> elements;
    editor->getSequence(elements);
    // The elements read back include the closing -1.
    EXPECT_EQ(elements, (std::vector<SequenceElement> { 66, 67, -1 }));
    EXPECT_TRUE(control<QPushButton>(dialog, "cmdFindDefinedSequence")->isEnabled());

    // The edit mode can be changed in the dialog after it has followed the window.
    QTest::mouseClick(control<QRadioButton>(dialog, "OptionEditMode_1"), Qt::LeftButton);
    EXPECT_EQ(editor->editMode(), 1);
}

// Cancel remembers the picks; a pick the shrunken list no longer has is forgotten.
TEST_F(FindDialog, picksComeBackWhileTheListStillHoldsThem)
{
    for (int i = 0; i < 5; ++i)
        addSend(QStringLiteral("send %1").arg(i), { 0x41 });
    showText(1, QStringLiteral("41"));
    frmFind *dialog = open();
    ASSERT_NE(dialog, nullptr);
    control<QTabBar>(dialog, "tbsFind")->setCurrentIndex(0);
    auto *combo = control<QComboBox>(dialog, "ComboSend");
    // Five sends plus the "---" entry at index 0, so "send 4" sits at index 5. Index 0 means no
    // pick and keeps the find button disabled.
    ASSERT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("---"));
    EXPECT_EQ(combo->itemText(5), QStringLiteral("send 4"));
    EXPECT_FALSE(control<QPushButton>(dialog, "cmdFindSendSequence")->isEnabled());
    combo->setCurrentIndex(5);
    EXPECT_TRUE(control<QPushButton>(dialog, "cmdFindSendSequence")->isEnabled());
    QTest::mouseClick(control<QPushButton>(dialog, "cmdFindSendSequence"), Qt::LeftButton);
    EXPECT_EQ(selected(1), QStringLiteral("41"));
    QTest::mouseClick(control<QPushButton>(dialog, "CmdCancel_0"), Qt::LeftButton);
    EXPECT_FALSE(window->nonmodalFindFormVisible());

    select(1, 2, 2); // a selection would become the dialog's sequence and page
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(control<QTabBar>(dialog, "tbsFind")->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>(dialog, "ComboSend")->currentIndex(), 5);
    QTest::mouseClick(control<QPushButton>(dialog, "cmdFindSendSequence"), Qt::LeftButton);
    // The earlier find already matched the only 41, so this search starts behind it and reports
    // the end. It also shows that the restored pick is really used, not just displayed.
    EXPECT_EQ(boxTexts(), QStringList { "Finished searching for send sequence" });
    dialog->closeDialog();

    // Four sends leave indexes 0 to 4, so the remembered 5 no longer exists and the pick falls
    // back to "---".
    ASSERT_TRUE(modSequenceManagement::removeLastSendSeq());
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(control<QComboBox>(dialog, "ComboSend")->currentIndex(), 0);
    EXPECT_FALSE(control<QPushButton>(dialog, "cmdFindSendSequence")->isEnabled());
}

TEST_F(FindDialog, openingAgainClosesTheOpenDialogAndRunningCommunicationKeepsItShut)
{
    frmFind *first = open();
    ASSERT_NE(first, nullptr);
    // Turns null when the dialog is destroyed, so the test can tell deletion from mere closing.
    QPointer<frmFind> firstAlive(first);
    frmFind *second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(window->nonmodalFindFormVisible()) << "the new one is open";
    // Deferred deletions are run by hand, since no event loop is running here. The late
    // destruction of the first dialog must not mark the second as closed, which the check after it
    // confirms.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstAlive.isNull());
    EXPECT_TRUE(window->nonmodalFindFormVisible());

    window->closeFindDialog();
    EXPECT_FALSE(window->nonmodalFindFormVisible());
    // Zero stands for running communication. The dialog was closed just before, so a null result
    // cannot be hiding one left open. The flag is set back afterwards for later tests.
    communication.commStopped = 0;
    EXPECT_EQ(open(), nullptr);
    communication.commStopped = 1;
}

// A new project closes the dialog and forgets its page, picks, sequence and where to search.
TEST_F(FindDialog, aNewProjectForgetsWhatTheDialogRemembered)
{
    addSend(QStringLiteral("send"), { 0x41 });
    showText(1, QStringLiteral("41 42"));
    // Gives the dialog a sequence to remember; the pick, page and search position that follow are
    // likewise set to values other than those expected after the new project.
    select(1, 0, 5);
    frmFind *dialog = open();
    ASSERT_NE(dialog, nullptr);
    control<QComboBox>(dialog, "ComboSend")->setCurrentIndex(1);
    control<QTabBar>(dialog, "tbsFind")->setCurrentIndex(0);
    window->commWindows().setFindStartPosition(3);

    ProgramSettings::newProject();
    EXPECT_FALSE(window->nonmodalFindFormVisible());
    EXPECT_EQ(window->commWindows().findStartPosition(), 0);
    // A send is added again so that index 1 exists once more. Without it, the pick would fall back
    // to 0 merely because the list was shorter, and the test would prove nothing.
    addSend(QStringLiteral("send"), { 0x41 });
    // Drops any selection, which would otherwise fill the dialog's sequence on opening.
    select(1, 0, 0);
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(control<QTabBar>(dialog, "tbsFind")->currentIndex(), 2);
    EXPECT_EQ(control<EditSequence>(dialog, "EditSequence1")->sequenceLength(), 0);
    EXPECT_FALSE(control<QPushButton>(dialog, "cmdFindDefinedSequence")->isEnabled());
    EXPECT_EQ(control<QComboBox>(dialog, "ComboSend")->currentIndex(), 0);
}

// Ctrl+F, as the Edit menu names it, wherever the focus is in the window; it opens nothing while
// communication runs.
TEST_F(FindDialog, ctrlFOpensTheDialogFromEveryPartOfTheWindowWhileStopped)
{
    window->activateWindow();
    // Keyboard focus is only given within an active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget *places[] = {
        &window->findChild<SendSeqList *>(QStringLiteral("SendSeqList1"))->view(),
        &window->findChild<ReceiveSeqList *>(QStringLiteral("ReceiveSeqList1"))->view(),
        window->findChild<QTextEdit *>(QStringLiteral("rtfDoc")),
        window->commWindows().rtfWin(ProgramSettings::commTabIndex),
    };
    for (QWidget *place : places) {
        ASSERT_NE(place, nullptr);
        // Closed on every round, so a visible dialog can only come from the key press just made.
        window->closeFindDialog();
        place->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), place);
        QTest::keyClick(place, Qt::Key_F, Qt::ControlModifier);
        // The key press only leaves a command pending; the dialog opens when executeToolbarCommand
        // runs it.
        EXPECT_EQ(window->pendingCommand(), QStringLiteral("Find")) << place->objectName().toStdString();
        window->executeToolbarCommand();
        EXPECT_TRUE(window->nonmodalFindFormVisible()) << place->objectName().toStdString();
    }
    window->closeFindDialog();

    // While running, the whole path of key and command must end without a dialog, whatever the key
    // leaves pending.
    communication.commStopped = 0;
    places[0]->setFocus();
    QTest::keyClick(places[0], Qt::Key_F, Qt::ControlModifier);
    window->executeToolbarCommand();
    EXPECT_FALSE(window->nonmodalFindFormVisible());
    communication.commStopped = 1;
}

// A click below the text puts the caret at its end: the search goes on from the top rather than
// end at once. Behind the last match it ends as before.
TEST_F(FindDialog, aClickBelowTheMatchesSearchesOnFromTheTop)
{
    showText(1, QStringLiteral("41 42\n43 44"));
    frmFind *dialog = open();
    ASSERT_NE(dialog, nullptr);
    const SequenceElement pattern[] = { 0x42, sequenceEndMarker };
    control<EditSequence>(dialog, "EditSequence1")->setSequence(pattern);
    CommWindowView *view = window->commWindows().rtfWin(1);
    QWidget *area = view->viewport();
    // Four pixels in from the bottom right corner lies below both lines of text, so the caret
    // lands at the end: 5 + 1 + 5 = 11, counting the line break.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 4, area->height() - 4));
    ASSERT_EQ(window->commWindows().findStartPosition(), 11) << "the caret at the end";

    auto *findNext = control<QPushButton>(dialog, "cmdFindDefinedSequence");
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown.empty()) << boxTexts().join(QLatin1Char('|')).toStdString();
    // The only 42 is at characters 3 to 5, before the caret, so finding it proves that the search
    // went back to the top. The second click starts behind it and reports the end.
    EXPECT_EQ(view->textCursor().selectionStart(), 3);
    EXPECT_EQ(selected(1), QStringLiteral("42"));
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(boxTexts(), QStringList { "Finished searching for user defined sequence" });

    // A click between the matches: the next one below, then the end.
    boxes.shown.clear();
    showText(1, QStringLiteral("42 41 42"));
    QTextCursor caret(view->document());
    // Position 2 is just behind the first 42, so the next match is the one at 6. The dialog still
    // holds the pattern set earlier.
    caret.setPosition(2);
    view->setTextCursor(caret);
    QTest::keyClick(view, Qt::Key_Shift); // the key's release takes the caret
    ASSERT_EQ(window->commWindows().findStartPosition(), 2);
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(view->textCursor().selectionStart(), 6);
    // The last match ends at 8, which is also the end of the text, yet this search must report the
    // end and not start over at the first 42.
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(boxTexts(), QStringList { "Finished searching for user defined sequence" });
}

// Printing the window after a Find offers the found text but prints the whole window unless the
// user asks; a selection of the user's own is chosen.
TEST_F(FindDialog, thePrintDialogDoesNotChooseTheTextAFindSelected)
{
    FakePrintDialog printDialog;
    // Declared after the fake, so it is uninstalled before the fake is destroyed.
    ScopedInstall<PrintDialogService> installedPrintDialog { printDialog };
    QAction *print = window->findChild<QAction *>(QStringLiteral("mnuFilePrintCommunication"));
    showText(1, QStringLiteral("41 42 43"));
    frmFind *dialog = open();
    ASSERT_NE(dialog, nullptr);
    const SequenceElement pattern[] = { 0x42, sequenceEndMarker };
    control<EditSequence>(dialog, "EditSequence1")->setSequence(pattern);
    QTest::mouseClick(control<QPushButton>(dialog, "cmdFindDefinedSequence"), Qt::LeftButton);
    ASSERT_EQ(selected(1), QStringLiteral("42"));

    // Three prints in a row cover a selection made by Find, one made by the user and a bare caret.
    // The recorded flags are compared in that order.
    print->trigger();
    select(1, 0, 5); // the user's own
    print->trigger();
    select(1, 2, 2);
    print->trigger();
    ASSERT_EQ(printDialog.shown.size(), 3u);
    // Neither flag is set: noSelection would stop the user from choosing the found text, and
    // selection would choose it for them.
    EXPECT_EQ(printDialog.shown[0] & (PrintDialogFlags::selection | PrintDialogFlags::noSelection), 0)
        << "offered, not chosen";
    EXPECT_EQ(printDialog.shown[1] & PrintDialogFlags::selection, PrintDialogFlags::selection);
    EXPECT_EQ(printDialog.shown[2] & PrintDialogFlags::noSelection, PrintDialogFlags::noSelection);
}

TEST_F(FindDialog, helpShowsItsTopic)
{
    main.helpFile = QStringLiteral("help");
    frmFind *dialog = open();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(control<QPushButton>(dialog, "cmdHelp_2"), Qt::LeftButton);
    // Asserting exactly one request guards the index below and rules out a second help call.
    ASSERT_EQ(help.asked.size(), 1u);
    EXPECT_EQ(help.asked[0].topic, 14);
}

} // namespace
