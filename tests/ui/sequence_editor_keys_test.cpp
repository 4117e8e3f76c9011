// The keys of the sequence editors as the main window opens them (Edit menu, pending command,
// modal dialog), typed with QTest into the controls found by their names: the control-character
// shortcuts in a new sequence, fast entry with a plain Enter, Tab from the name to the sequence,
// and a click on a tab of the receive editor.

#include "editors/EditSequence.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/SequenceCodec.h"
#include "sequence/modSequenceManagement.h"
#include "sequence/modShortcutManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"
#include "tests/ui/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace {

using namespace modSequenceManagement;

// Shares one setup among the tests below: freshly allocated sequence lists, HEX input and a
// visible main window, because the tests check real keyboard focus. The lists and the edit mode
// are globals that outlive the fixture, so the constructor sets them and the destructor puts them
// back.
class SequenceEditorKeys : public uitest::LoadedMainWindow
{
protected:
    SequenceEditorKeys()
    {
        allocateSequenceLists();
        sequenceEditMode = SequenceRepresentation::HEX;
        // Loads the table that the first test relies on: with it Ctrl+Enter inserts 13 and
        // Ctrl+Shift+Enter inserts 10. Changing the string changes the elements expected there.
        modShortcutManagement::shortcutsFromString(
            QStringLiteral("10,3,13,n,13,2,13,r,"), modShortcutManagement::controlCharShortcutTable());
        window->show();
    }

    ~SequenceEditorKeys() override
    {
        allocateSequenceLists();
        sequenceEditMode = 0;
    }

    // Opens the editor of the Edit menu item; act types into it while it runs modally.
    template <typename Act> void withEditor(const char *menuItem, Act act)
    {
        bool ran = false;
        // Has to be queued before the command runs: executeToolbarCommand() blocks inside the
        // modal dialog, and only the dialog's own event loop fires this timer. Capturing ran by
        // reference works because this function is still waiting in that call when the lambda
        // runs.
        QTimer::singleShot(0, window, [&ran, act] {
            auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            editor->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
            // A failed ASSERT inside act returns from act alone, so the lines below still run and
            // reject() still closes the dialog. A true ran therefore means that the editor opened
            // and act was called, not that its checks passed.
            act(*editor);
            ran = true;
            editor->reject();
        });
        window->findChild<QAction *>(QLatin1String(menuItem))->trigger();
        window->executeToolbarCommand();
        EXPECT_TRUE(ran);
    }

    // Uses EXPECT because the ASSERT macros need a function returning void. T must be the
    // control's real class or a base of it, since findChild matches type and object name together.
    template <typename T> static T *control(const QWidget &editor, const char *name)
    {
        T *found = editor.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Reads what the control shows at this moment, entered or not. The result ends with the
    // element -1, so expected values need it too: the digits 4F4B give 0x4F, 0x4B, -1.
    static std::vector<SequenceElement> elements(const QWidget &editor)
    {
        std::vector<SequenceElement> shown;
        control<EditSequence>(editor, "EditSequence1")->getSequence(shown);
        return shown;
    }
};

TEST_F(SequenceEditorKeys, inANewSequenceTheShortcutsInsertTheirCharactersAndOnlyAPlainEnterEntersIt)
{
    withEditor("mnuEditSendSeqList", [](QDialog &editor) {
        auto *name = control<QLineEdit>(editor, "txtActionName");
        auto *sequence = control<EditSequence>(editor, "EditSequence1");
        ASSERT_TRUE(name->hasFocus());
        QTest::keyClicks(name, QStringLiteral("Query"));
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(sequence->hasFocus()) << "Enter with a name leads to the sequence";

        // In HEX mode the two digits form one element, 0x41. The three shortcuts then append 13,
        // 10 and 13, the last one showing that the keypad's Enter counts like Return when Ctrl is
        // held.
        QTest::keyClicks(sequence, QStringLiteral("41"));
        QTest::keyClick(sequence, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(sequence, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(sequence, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        EXPECT_EQ(elements(editor), (std::vector<SequenceElement> { 0x41, 13, 10, 13, -1 }));
        EXPECT_EQ(sendSeqCount, 0) << "no shortcut enters the sequence";
        EXPECT_EQ(name->text(), QStringLiteral("Query"));
        EXPECT_TRUE(sequence->hasFocus());

        // The keypad modifier alone still makes this a plain Enter. It stores the sequence as
        // number 1 and empties the name box for the next one, while the dialog stays open.
        QTest::keyClick(sequence, Qt::Key_Enter, Qt::KeypadModifier);
        ASSERT_EQ(sendSeqCount, 1);
        EXPECT_EQ(control<QLabel>(editor, "lblActionID")->text(), QStringLiteral("1"));
        EXPECT_TRUE(name->text().isEmpty());
        EXPECT_TRUE(name->hasFocus()) << "ready for the next new sequence";
    });
    // Checked after reject() has closed the editor: a sequence already entered survives the
    // cancel. The stored elements compare without the closing -1 that the control reports.
    ASSERT_EQ(sendSeqCount, 1);
    EXPECT_EQ(sendSeqList[0].name, QStringLiteral("Query"));
    EXPECT_EQ(tess::test::elementsOf(sendSeqList[0].sequence), (tess::test::Elements { 0x41, 13, 10, 13 }));
}

TEST_F(SequenceEditorKeys, tabLeadsFromTheNameToTheSequenceAndTypedTextArrivesThere)
{
    for (const char *menuItem : { "mnuEditSendSeqList", "mnuEditReceiveSeqList" }) {
        SCOPED_TRACE(menuItem);
        withEditor(menuItem, [](QDialog &editor) {
            // Takes the name box from the focus instead of by name, because the two editors call
            // it differently (txtActionName, txtEventName). This also proves that the box has the
            // focus on opening.
            QWidget *name = QApplication::focusWidget();
            ASSERT_TRUE(qobject_cast<QLineEdit *>(name) != nullptr);
            QTest::keyClicks(name, QStringLiteral("Reply"));
            QTest::keyClick(name, Qt::Key_Tab);
            auto *sequence = control<EditSequence>(editor, "EditSequence1");
            EXPECT_TRUE(sequence->hasFocus());
            // Typed into whatever holds the focus, as a user would, so the text reaches the
            // sequence only if Tab really led there.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4F4B"));
            EXPECT_EQ(elements(editor), (std::vector<SequenceElement> { 0x4F, 0x4B, -1 }));
            QTest::keyClick(sequence, Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), name) << "and Shift+Tab back";
        });
    }
}

// A click on another tab while the comment box has the focus: the focus does not wander to the
// name box, whose whole text would then be selected and replaced by the next key.
TEST_F(SequenceEditorKeys, aClickOnATabOfTheReceiveEditorLeavesTheNameAlone)
{
    withEditor("mnuEditReceiveSeqList", [](QDialog &editor) {
        auto *name = control<QLineEdit>(editor, "txtEventName");
        QTest::keyClicks(name, QStringLiteral("Ping seen"));
        auto *tabs = control<QTabBar>(editor, "tbsEvent");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        auto *comment = control<QLineEdit>(editor, "TxtComment");
        QTest::mouseClick(comment, Qt::LeftButton);
        ASSERT_TRUE(comment->hasFocus());
        QTest::keyClicks(comment, QStringLiteral("seen"));

        // Starts away from tab 1, where the comment was typed, and ends on it again, so both
        // leaving and returning are covered. Index 4 needs at least five tabs.
        for (int tab : { 2, 0, 4, 1 }) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            EXPECT_EQ(tabs->currentIndex(), tab);
            EXPECT_FALSE(name->hasFocus()) << tab;
            EXPECT_FALSE(name->hasSelectedText()) << tab;
        }
        // The stray key must change neither box. Had the name been focused with its text selected,
        // it would now read "x"; had the comment regained the focus, it would read "seenx".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        EXPECT_EQ(name->text(), QStringLiteral("Ping seen"));
        EXPECT_EQ(comment->text(), QStringLiteral("seen"));
    });
}

} // namespace
