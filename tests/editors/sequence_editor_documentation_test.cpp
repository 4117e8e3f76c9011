// The documentation box of both sequence editors on the offscreen platform: default texts,
// enabling with the name, typed text kept while the name is blanked, Apply into the record and
// from there into the notes file, the popup menu and the keys.

#include "editors/ClProjectNotesMgr.h"
#include "editors/frmEditAction.h"
#include "editors/frmEditEvent.h"
#include "project/ProjectNotesDocument.h"
#include "tests/editors/sequence_editor_fixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

using namespace editorstest;
using namespace modSequenceManagement;

namespace {

// Text that cannot be read gives a marker and not an empty string, so a broken record is not
// mistaken for an empty one and the failed comparison shows the reason.
QString plainOf(const QString &rtf)
{
    const std::optional<RtfContent> content = ProjectNotesDocument::contentOf(rtf);
    return content ? content->plainText() : QStringLiteral("<unreadable>");
}

// Both editors name their documentation box and its popup alike, so one set of helpers serves
// frmEditAction and frmEditEvent. The tests work on the box through focus, keys and popup actions,
// and check the record only after Apply or OK, since the box writes nothing to it before.
class SequenceEditorDocumentation : public SequenceEditorTest
{
protected:
    static QTextEdit *box(const QWidget &dialog)
    {
        return control<QTextEdit>(dialog, QStringLiteral("rtfDoc"));
    }
    static QString shown(const QWidget &dialog) { return box(dialog)->toPlainText(); }
    // The keys go in at the present cursor position and replace a selection, so a test that wants
    // to append has to move the cursor to the end first.
    static void typeDocumentation(const QWidget &dialog, const QString &text)
    {
        box(dialog)->setFocus();
        QTest::keyClicks(box(dialog), text);
    }
    // The popup's items as the box sets them on opening it or on any key.
    static QAction *item(const QWidget &dialog, const char *name)
    {
        // Shift alone changes neither text nor selection, but as a key it makes the box set its
        // popup items anew. Without it the caller would see the state from before its last step.
        QTest::keyClick(box(dialog), Qt::Key_Shift);
        return control<QMenu>(dialog, QStringLiteral("mnuNotePopup"))
            ->findChild<QAction *>(QLatin1String(name));
    }
    // The action is triggered directly, without opening the menu. Triggering a disabled action
    // does nothing and gives no sign of it, so its state is asserted first. A failed assertion
    // leaves only this helper, and the calling test goes on.
    static void popupItem(const QWidget &dialog, const char *name)
    {
        QTest::keyClick(box(dialog), Qt::Key_Shift);
        auto *menu = control<QMenu>(dialog, QStringLiteral("mnuNotePopup"));
        auto *item = menu->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }
    // Text 2 is shown while the sequence has no name, text 1 when it has a name but no
    // documentation yet.
    static QString defaultText(int16_t n) { return ClProjectNotesMgr::defaultText(n); }
};

TEST_F(SequenceEditorDocumentation, TypedInANewReceiveSequenceItReachesTheRecordAndTheNotesFile)
{
    // The index is set before the dialog opens. The receive list is empty, so index 0 is a new
    // slot, and without a name its box is off.
    receiveEditorIndex = 0;
    const auto dialog = open<frmEditEvent>();
    EXPECT_FALSE(box(*dialog)->isEnabled());
    EXPECT_EQ(shown(*dialog), defaultText(2));

    typeText(lineEdit(*dialog, "txtEventName"), QStringLiteral("Reply"));
    ASSERT_TRUE(box(*dialog)->isEnabled());
    EXPECT_EQ(shown(*dialog), defaultText(1));
    EXPECT_FALSE(box(*dialog)->textCursor().hasSelection()) << "the default text is not shown selected";
    box(*dialog)->setFocus();
    QTest::keyClick(box(*dialog), Qt::Key_Delete);
    EXPECT_EQ(shown(*dialog), QString()) << "Delete takes the default text as a whole";
    typeDocumentation(*dialog, QStringLiteral("Answers the ping."));
    EXPECT_EQ(shown(*dialog), QStringLiteral("Answers the ping."));

    // Retyping the name keeps what was written.
    lineEdit(*dialog, "txtEventName")->clear();
    // Without a name the box is switched off again, but it must not fall back to the default text,
    // or written documentation would be lost while the name is being retyped.
    EXPECT_FALSE(box(*dialog)->isEnabled());
    EXPECT_EQ(shown(*dialog), QStringLiteral("Answers the ping."));
    typeText(lineEdit(*dialog, "txtEventName"), QStringLiteral("Pong"));
    EXPECT_TRUE(box(*dialog)->isEnabled());
    EXPECT_EQ(shown(*dialog), QStringLiteral("Answers the ping."));

    typeSequence(*dialog, QStringLiteral("0A"));
    button(*dialog, "cmdOK")->click();
    ASSERT_EQ(receiveSeqCount, 1);
    EXPECT_EQ(plainOf(receiveSeqList[0].documentation), QStringLiteral("Answers the ping."));

    QTemporaryDir folder;
    const QString notesFile = folder.filePath(QStringLiteral("Demo.ptn"));
    ClProjectNotesMgr notes;
    QTextDocument buffer;
    // Only the buffer and the file name are passed. The documentation of the sequences is taken
    // from the global lists, so the record has to be stored before this call.
    ASSERT_TRUE(notes.SaveRTFContents(buffer, notesFile));
    // Cleared so that the text compared below can only have come from the file. The record itself
    // stays in the list, since loading fills in its documentation again.
    receiveSeqList[0].documentation.clear();
    ASSERT_TRUE(notes.LoadRTFContents(buffer, notesFile, 0, 0));
    EXPECT_EQ(plainOf(receiveSeqList[0].documentation), QStringLiteral("Answers the ping."));
}

TEST_F(SequenceEditorDocumentation, ShowsEachSendRecordsDocumentationAndEditsItThroughMenuAndKeys)
{
    addSend(QStringLiteral("Ping"), { 0x01 });
    addSend(QStringLiteral("Reset"), { 0x02 });
    // The blank after \rtf1 ends the control word and is not part of the text, so the box shows
    // "Sends a ping." without a leading space.
    sendSeqList[0].documentation = QStringLiteral("{\\rtf1 Sends a ping.}");
    sendEditorIndex = 0;
    const auto dialog = open<frmEditAction>();
    EXPECT_TRUE(box(*dialog)->isEnabled());
    EXPECT_EQ(shown(*dialog), QStringLiteral("Sends a ping."));
    // Filling the box from a record also changes its text, but that must not count as an edit, so
    // Apply stays off.
    EXPECT_FALSE(button(*dialog, "cmdApply")->isEnabled());

    button(*dialog, "cmdForward")->click();
    EXPECT_EQ(shown(*dialog), defaultText(1));
    // Undo does not bring back the record shown before.
    box(*dialog)->setFocus();
    QTest::keyClick(box(*dialog), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(*dialog), defaultText(1));
    EXPECT_FALSE(button(*dialog, "cmdApply")->isEnabled());

    button(*dialog, "cmdBack")->click();
    // The order matters: the copy needs the selection, and the cut then empties the box and turns
    // Apply on. The text stays on the clipboard for the paste below.
    popupItem(*dialog, "mnuNotePopSelectAll");
    popupItem(*dialog, "mnuNotePopCopy");
    popupItem(*dialog, "mnuNotePopCut");
    EXPECT_TRUE(button(*dialog, "cmdApply")->isEnabled());
    EXPECT_TRUE(shown(*dialog).isEmpty());
    QTest::keyClick(box(*dialog), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box(*dialog), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(*dialog), Qt::Key_C, Qt::ControlModifier);
    // This moves the cursor behind the text and drops the selection. Otherwise the typed words
    // would replace the whole text and not follow it.
    QTest::keyClick(box(*dialog), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box(*dialog), QStringLiteral(" Twice."));
    EXPECT_EQ(shown(*dialog), QStringLiteral("Sends a ping. Twice."));
    button(*dialog, "cmdApply")->click();
    EXPECT_EQ(plainOf(sendSeqList[0].documentation), QStringLiteral("Sends a ping. Twice."));

    // Emptied, the box stores no documentation.
    QTest::keyClick(box(*dialog), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(*dialog), Qt::Key_X, Qt::ControlModifier);
    button(*dialog, "cmdApply")->click();
    // The record gets an empty string and not an RTF document without text, so the sequence counts
    // as undocumented again.
    EXPECT_TRUE(sendSeqList[0].documentation.isEmpty());
}

TEST_F(SequenceEditorDocumentation, PopupOffersWhatTheTextSelectionAndClipboardAllow)
{
    addSend(QStringLiteral("Ping"), { 0x01 });
    addSend(QStringLiteral("Reset"), { 0x02 });
    sendSeqList[0].documentation = QStringLiteral("{\\rtf1 Sends a ping.}");
    sendEditorIndex = 0;
    const auto dialog = open<frmEditAction>();
    box(*dialog)->setFocus();
    // The cursor stands behind the last character with nothing selected, so only Select All has
    // something to work on. Shift+Left then selects one character, which is enough for the other
    // three.
    QTest::keyClick(box(*dialog), Qt::Key_End, Qt::ControlModifier);
    for (const char *name : { "mnuNotePopCut", "mnuNotePopCopy", "mnuNotePopDelete" })
        EXPECT_FALSE(item(*dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(item(*dialog, "mnuNotePopSelectAll")->isEnabled());
    QTest::keyClick(box(*dialog), Qt::Key_Left, Qt::ShiftModifier);
    for (const char *name : { "mnuNotePopCut", "mnuNotePopCopy", "mnuNotePopDelete" })
        EXPECT_TRUE(item(*dialog, name)->isEnabled()) << name;

    // Paste depends on the clipboard alone: off when it is empty, on as soon as it holds rich
    // text.
    clipboard.clear();
    EXPECT_FALSE(item(*dialog, "mnuNotePopPaste")->isEnabled());
    clipboard.setText(QStringLiteral("{\\rtf1 text}"), ClipboardFormat::richText);
    EXPECT_TRUE(item(*dialog, "mnuNotePopPaste")->isEnabled());

    // A default text is nothing to select or copy.
    button(*dialog, "cmdForward")->click();
    // Select All by key must have no effect on the default text either, or the three items that
    // need a selection would come on.
    QTest::keyClick(box(*dialog), Qt::Key_A, Qt::ControlModifier);
    for (const char *name : { "mnuNotePopCut", "mnuNotePopCopy", "mnuNotePopDelete", "mnuNotePopSelectAll" })
        EXPECT_FALSE(item(*dialog, name)->isEnabled()) << name;
    // The font item stays usable on a default text, and using it counts as a change.
    popupItem(*dialog, "mnuNotePopDefaultFont");
    EXPECT_TRUE(button(*dialog, "cmdApply")->isEnabled());
}

// The editor's box holds to the limits of the notes file like the main window's: a key that
// would join two paragraphs into one longer than a box shows is refused with the reason and
// changes nothing, and what the box takes is stored and opens again with the notes file.
TEST_F(SequenceEditorDocumentation, AChangePastALimitIsRefusedAndWhatIsTakenOpensAgain)
{
    addSend(QStringLiteral("Ping"), { 0x01 });
    sendEditorIndex = 0;
    const auto dialog = open<frmEditAction>();
    QTextEdit &text = *box(*dialog);
    // Half the limit plus one fits into a paragraph by itself, but two of them do not. With a
    // limit of 1000 each half would have 501 characters and the joined paragraph 1002. Because of
    // the added one this also holds for an odd limit.
    const QString half(ProjectNotesDocument::maximumParagraphCharacters / 2 + 1, QLatin1Char('a'));
    const QString pasted = half + QLatin1Char('\n') + half;
    clipboard.setText(pasted, ClipboardFormat::plainText);
    text.setFocus();
    QTest::keyClick(&text, Qt::Key_V, Qt::ControlModifier);
    // Compared inside ASSERT_TRUE so that a failure does not print both long texts.
    ASSERT_TRUE(shown(*dialog) == pasted);
    // The streamed part is evaluated only when the assertion fails, and then the list has a first
    // entry.
    ASSERT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();

    QTextCursor joint = text.textCursor();
    // This position is the end of the first paragraph, so Delete removes the break and would join
    // the two. textCursor() returns a copy, which takes effect only when it is set again.
    joint.setPosition(int(half.size()));
    text.setTextCursor(joint);
    QTest::keyClick(&text, Qt::Key_Delete);
    ASSERT_EQ(messages.shown.size(), 1u);
    // The refused paragraph is counted without the break: twice the length of one half.
    EXPECT_EQ(messages.shown[0].text,
        QStringLiteral("The documentation is left as it was. The notes hold %1 characters in one paragraph, "
                       "more than the %2 the documentation box can show.")
            .arg(2 * half.size())
            .arg(ProjectNotesDocument::maximumParagraphCharacters));
    EXPECT_TRUE(shown(*dialog) == pasted) << "unchanged";

    // The two paragraphs are within the limit, so what the box accepted has to pass through the
    // record, the file and the loading without being refused.
    button(*dialog, "cmdApply")->click();
    QTemporaryDir folder;
    const QString notesFile = folder.filePath(QStringLiteral("Demo.ptn"));
    ClProjectNotesMgr notes;
    QTextDocument buffer;
    ASSERT_TRUE(notes.SaveRTFContents(buffer, notesFile));
    sendSeqList[0].documentation.clear();
    ASSERT_TRUE(notes.LoadRTFContents(buffer, notesFile, 0, 0)) << notes.lastError().toStdString();
    EXPECT_TRUE(plainOf(sendSeqList[0].documentation) == pasted);
}

} // namespace
