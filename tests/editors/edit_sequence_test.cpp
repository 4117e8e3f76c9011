// The sequence editor control as a widget on the offscreen platform: keys typed in each
// representation, its events, the keys it leaves to its window and the clipboard hand-over.

#include "editors/EditSequence.h"
#include "tests/editors/editors_test_support.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using namespace editorstest;

namespace {

// Shows and focuses an editor for each test, as the tests type through Qt key events. The editor
// is a member here, so it is built after the members of EditorsTest, the clipboard among them, and
// destroyed before them.
class EditSequenceWidget : public EditorsTest
{
protected:
    EditSequenceWidget()
    {
        editor.setObjectName(QStringLiteral("EditSequence1"));
        editor.setSpecialCharactersAllowed(QStringLiteral("?#&%!"));
        editor.setMaxSequenceLength(1024);
        editor.setEditorStyle(2);
        editor.setShortcuts(QStringLiteral("10,3,13,n,13,2,13,r,"));
        editor.resize(300, 80);
        editor.show();
        // ASSERT_TRUE cannot stand in a constructor, so a window that does not appear is recorded
        // as a failure and the constructor goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.focusEditor();
    }

    // getSequence puts sequenceEndMarker behind the elements. It is checked and taken off here so
    // that tests compare the elements alone; back() needs at least the marker to be there.
    Elements sequence() const
    {
        std::vector<SequenceElement> elements;
        editor.getSequence(elements);
        EXPECT_EQ(elements.back(), sequenceEndMarker);
        elements.pop_back();
        return elements;
    }

    EditSequence editor;
};

TEST_F(EditSequenceWidget, TypingInEachRepresentationAndSwitchingBetweenThemKeepsTheSequence)
{
    editor.setEditMode(SequenceRepresentation::HEX);
    QTest::keyClicks(&editor, QStringLiteral("41 ?"));
    editor.setEditMode(SequenceRepresentation::ASCII);
    QTest::keyClicks(&editor, QStringLiteral("B"));
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ControlModifier); // the shortcut of CR
    editor.setEditMode(SequenceRepresentation::Decimal);
    QTest::keyClicks(&editor, QStringLiteral("067"));
    editor.setEditMode(SequenceRepresentation::Binary);
    QTest::keyClicks(&editor, QStringLiteral("01000100"));
    const Elements typed { 0x41, Any, 'B', 13, 'C', 'D' };
    EXPECT_EQ(sequence(), typed);

    for (int16_t mode : { 3, 2, 1, 0, 1 }) {
        editor.setEditMode(mode);
        EXPECT_EQ(sequence(), typed) << mode;
    }
    // Backspace removes the D and Ctrl+Z brings it back, so the sequence is whole again.
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sequence(), typed);
    EXPECT_EQ(editor.sequenceLength(), 6);
}

TEST_F(EditSequenceWidget, ReportsEveryChangeAndWhereTheCaretStands)
{
    QSignalSpy changed(&editor, &EditSequence::sequenceChanged);
    QSignalSpy moved(&editor, &EditSequence::cursorMoved);
    editor.clearSequence(); // already empty: still reported
    EXPECT_EQ(changed.count(), 1);

    const Elements elements { 1, 2, 3, sequenceEndMarker };
    editor.setSequence(elements);
    EXPECT_EQ(changed.count(), 2);
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last().at(0).toInt(), 3);

    // Moving the caret leaves sequenceChanged at 2; it rises to 3 when Delete removes the 1 at the
    // caret.
    QTest::keyClick(&editor, Qt::Key_Left);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(moved.last().at(0).toInt(), 2);
    QTest::keyClick(&editor, Qt::Key_Home);
    EXPECT_EQ(moved.last().at(0).toInt(), 0);
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(sequence(), (Elements { 2, 3 }));
}

TEST_F(EditSequenceWidget, LeavesEnterAndEscapeToItsWindow)
{
    for (const int key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape }) {
        // The event is built by hand because its accepted flag is read afterwards. Qt passes an
        // ignored key press on to the parent widget, which lets a dialog answer Enter and Escape.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&editor, &press);
        EXPECT_FALSE(press.isAccepted()) << key;
    }
    // Escape first drops a pending backslash.
    editor.setEditMode(SequenceRepresentation::ASCII);
    QTest::keyClicks(&editor, QStringLiteral("\\"));
    // Accepted this time, as the editor used the key to drop the backslash. The r that follows is
    // then plain text; behind a pending backslash it would give CR.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&editor, &escape);
    EXPECT_TRUE(escape.isAccepted());
    QTest::keyClicks(&editor, QStringLiteral("r"));
    EXPECT_EQ(sequence(), Elements { 'r' });
}

TEST_F(EditSequenceWidget, ClipboardGoesBackToTheProgramWhenItChanged)
{
    using namespace modSequenceManagement;
    clipboardSequence = sequenceOf({ 0x10, 0x20 });
    setSequenceClipboard(SequenceRepresentation::HEX);
    // The editor receives the program's text and elements, and the same text is then put on the
    // system clipboard, so Ctrl+V finds the text the editor knows and inserts 0x10 and 0x20.
    putClipboardToEditor(editor);
    editor.setEditMode(SequenceRepresentation::HEX);
    clipboard.setText(clipboardText, ClipboardFormat::plainText);
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(sequence(), (Elements { 0x10, 0x20 }));

    getClipboardFromEditor(editor, SequenceRepresentation::HEX); // unchanged: nothing happens
    EXPECT_EQ(clipboardText, QStringLiteral("10 20"));

    // Typed behind the pasted bytes, so select all and copy take three elements. The editor's
    // clipboard now differs from the program's, and getClipboardFromEditor brings over both the
    // elements and the text.
    QTest::keyClicks(&editor, QStringLiteral("30"));
    QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
    getClipboardFromEditor(editor, SequenceRepresentation::HEX);
    EXPECT_EQ(elementsOf(clipboardSequence), (Elements { 0x10, 0x20, 0x30 }));
    EXPECT_EQ(clipboardText, QStringLiteral("10 20 30"));
    EXPECT_EQ(clipboard.text(ClipboardFormat::plainText), QStringLiteral("10 20 30"));
}

} // namespace
