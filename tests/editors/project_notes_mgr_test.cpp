/*
 * Checks how project notes and sequence documentation travel between a text box, the global
 * sequence lists and an RTF file. The write helper puts text in the box and has the manager store
 * it under an index pair; save builds the file from what is stored, and load takes it apart again.
 * Round-trip tests clear the stored texts between save and load, so that what comes back can only
 * stem from the file. Whether a save writes at all depends on the main window's modified state,
 * which the fixture controls.
 */
#include "editors/ClProjectNotesMgr.h"

#include "platform/StreamSafeText.h"

#include "editors_test_support.h"
#include "project/ProjectNotesDocument.h"
#include "sequence/MainWindowServices.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <sys/stat.h>

namespace editorstest {
namespace {

// Lets a test set the modified state that saving asks for. It starts as true, so a first save
// writes a file, and EnableSave sets it again as well as counting.
class ModifiedState final : public NullMainWindowServices
{
public:
    bool modified = true;
    int enableSaves = 0;
    bool projectModified() const override { return modified; }
    void EnableSave() override
    {
        modified = true;
        ++enableSaves;
    }
};

QString plainOf(const QString &text)
{
    // A text that cannot be parsed gives a marker that no test expects, so it is not mistaken for
    // empty documentation.
    const std::optional<RtfContent> content = ProjectNotesDocument::contentOf(text);
    return content ? content->plainText() : QStringLiteral("<unreadable>");
}

class ProjectNotesMgr : public EditorsTest
{
protected:
    ProjectNotesMgr() { manager.SetRtfControl(&box); }

    static void addSend(const QString &name, const QString &documentation = QString())
    {
        using namespace modSequenceManagement;
        // The slot at the count is the free one: with two entries, index 2 is filled and then
        // counted in by sendSeq_addNewElement, so the fields have to be set first.
        sendSeqList[size_t(sendSeqCount)].name = name;
        sendSeqList[size_t(sendSeqCount)].documentation = documentation;
        sendSeq_addNewElement();
    }
    static void addReceive(const QString &name, const QString &documentation = QString())
    {
        using namespace modSequenceManagement;
        receiveSeqList[size_t(receiveSeqCount)].name = name;
        receiveSeqList[size_t(receiveSeqCount)].documentation = documentation;
        receiveSeq_addNewElement();
    }
    static QString sendDoc(int index)
    {
        return plainOf(modSequenceManagement::sendSeqList[size_t(index)].documentation);
    }
    static QString receiveDoc(int index)
    {
        return plainOf(modSequenceManagement::receiveSeqList[size_t(index)].documentation);
    }

    // Types text into the box as the shown text of the pair and stores it there.
    void write(int16_t ActionId, int16_t EventId, const QString &text)
    {
        box.setPlainText(text);
        // The pair (-1, -1) means the project notes, (1, -1) send sequence 1 and (-1, 0) receive
        // sequence 0.
        manager.writeRtfToSequence(ActionId, EventId);
    }

    bool save() { return manager.SaveRTFContents(buffer, notesPath()); }
    bool load(int16_t sendOffset = 0, int16_t receiveOffset = 0)
    {
        return manager.LoadRTFContents(buffer, notesPath(), sendOffset, receiveOffset);
    }
    // The folder is new for each test, so no notes file exists until save or writeFile makes one.
    QString notesPath() const { return dir.filePath(QStringLiteral("Demo.ptn")); }
    QByteArray fileBytes() const
    {
        QFile file(notesPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Tells a file left alone from a new one put in its place with the same bytes. Zero means that
    // the file could not be queried.
    ino_t fileInode() const
    {
        struct stat status
        {
        };
        return ::stat(QFile::encodeName(notesPath()).constData(), &status) == 0 ? status.st_ino : 0;
    }
    void writeFile(const QByteArray &bytes) const
    {
        QFile file(notesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    ModifiedState window;
    ScopedInstall<MainWindowServices> installWindow { window };
    QTextEdit box;
    QTextDocument buffer;
    // Declared after box, whose address it is given, and therefore destroyed before it.
    ClProjectNotesMgr manager;
};

TEST_F(ProjectNotesMgr, notesAndDocumentationOfBothListsGoThroughTheFile)
{
    addSend(QStringLiteral("Ping"));
    addSend(QStringLiteral("Reset"));
    addReceive(QStringLiteral("Pong"));
    addReceive(QStringLiteral("Ack"));
    write(-1, -1, QStringLiteral("Pump test bench.\nSecond line."));
    write(1, -1, QStringLiteral("Resets the pump."));
    write(-1, 0, QStringLiteral("Reply to Ping."));
    ASSERT_TRUE(save());
    ASSERT_FALSE(fileBytes().isEmpty());

    // Empties the lists, so the texts checked after load must come from the file.
    manager.clearDocumentation();
    EXPECT_EQ(sendDoc(1), QString());
    ASSERT_TRUE(load());
    EXPECT_EQ(plainOf(manager.rtfDocNotepadPart), QStringLiteral("Pump test bench.\nSecond line."));
    // Looks at the raw field, since plainOf would also turn an RTF frame without text into an
    // empty string.
    EXPECT_EQ(modSequenceManagement::sendSeqList[0].documentation, QString());
    EXPECT_EQ(sendDoc(1), QStringLiteral("Resets the pump."));
    EXPECT_EQ(receiveDoc(0), QStringLiteral("Reply to Ping."));
    EXPECT_EQ(modSequenceManagement::receiveSeqList[1].documentation, QString());
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Pump test bench.\nSecond line.")) << "the notes are shown";

    // An undocumented sequence shows a default text after the round trip, too.
    manager.readRtfFromSequence(true, 0, -1);
    EXPECT_TRUE(manager.IsEmpty());
    EXPECT_EQ(box.toPlainText(), ClProjectNotesMgr::defaultText(3));
    // With false the box gets default text 1, with true it got text 3. Neither counts as content,
    // so getRtfContents returns nothing.
    manager.readRtfFromSequence(false, -1, 1);
    EXPECT_EQ(box.toPlainText(), ClProjectNotesMgr::defaultText(1));
    EXPECT_EQ(manager.getRtfContents(), QString());
}

TEST_F(ProjectNotesMgr, documentationStaysWithItsSequenceWhenListsChange)
{
    addSend(QStringLiteral("A"));
    addSend(QStringLiteral("B"));
    addSend(QStringLiteral("C"));
    addReceive(QStringLiteral("R"));
    write(0, -1, QStringLiteral("about A"));
    write(2, -1, QStringLiteral("about C"));
    write(-1, 0, QStringLiteral("about R"));
    ASSERT_TRUE(save());

    // Rename C, delete A: the file is written anew for the lists as they are now.
    modSequenceManagement::sendSeqList[2].name = QStringLiteral("C renamed");
    // B moves from index 1 to 0 and C from 2 to 1, each taking its documentation along. The window
    // still counts as modified, so the next save rebuilds the file.
    modSequenceManagement::deleteAction(0, false);
    ASSERT_TRUE(save());

    manager.clearDocumentation();
    ASSERT_TRUE(load());
    EXPECT_EQ(modSequenceManagement::sendSeqList[0].documentation, QString()) << "B";
    EXPECT_EQ(sendDoc(1), QStringLiteral("about C"));
    EXPECT_EQ(receiveDoc(0), QStringLiteral("about R"));
    EXPECT_FALSE(plainOf(manager.rtfDocNotepadPart).contains(QStringLiteral("about"))) << "nothing strayed";
}

TEST_F(ProjectNotesMgr, savingDecidesByTheModifiedStateAndTheDocumentation)
{
    addSend(QStringLiteral("A"));
    write(0, -1, QStringLiteral("about A"));
    ASSERT_TRUE(save());
    const QByteArray written = fileBytes();
    const ino_t inode = fileInode();

    // Unchanged: the file is left as it is.
    window.modified = false;
    ASSERT_TRUE(save());
    EXPECT_EQ(fileInode(), inode) << "not rewritten";

    // Not modified: the bytes as loaded, also RTF that the reader drops, go to a new name.
    const QByteArray foreign = "{\\rtf1\\ansi{\\*\\generator Other 1.0;}\\par |~~~~ TESSALINE PROJECT "
                               "DOCUMENTATION\\par\\par {\\object\\objemb{\\*\\objdata 0102}}kept\\par}";
    writeFile(foreign);
    ASSERT_TRUE(load());
    ASSERT_TRUE(manager.SaveRTFContents(buffer, dir.filePath(QStringLiteral("Copy.ptn"))));
    QFile copy(dir.filePath(QStringLiteral("Copy.ptn")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The generator and object groups do not survive parsing, so an equal copy cannot have been
    // rebuilt from the parsed text.
    EXPECT_EQ(copy.readAll(), foreign);

    // Modified: rebuilt. Documentation of line breaks alone removes the file.
    window.modified = true;
    manager.clearDocumentation();
    write(0, -1, QStringLiteral("\n\n  \n"));
    EXPECT_EQ(modSequenceManagement::sendSeqList[0].documentation, QString());
    // Set past the box, which just stored nothing for blank text, so that save itself has to see
    // that three paragraph breaks hold nothing worth a file.
    modSequenceManagement::sendSeqList[0].documentation = QStringLiteral("{\\rtf1\\ansi \\par\\par\\par}");
    ASSERT_TRUE(save());
    EXPECT_FALSE(QFile::exists(notesPath()));
    EXPECT_TRUE(written.startsWith("{\\rtf1"));
}

// Each paragraph mark of a notes file written by this program, with its paragraph's plain text
// and whether the mark is underlined. Reads the writer's own control words only.
struct ParagraphMark
{
    QString text;
    bool underlined = false;
};
// Walks the RTF token by token, collecting text until a par closes the paragraph. Text after the
// last par is not returned.
std::vector<ParagraphMark> paragraphMarks(const QByteArray &rtf)
{
    std::vector<ParagraphMark> marks;
    // The groups are control word, its number, escaped character, brace and any other character.
    // The blank that ends a control word is swallowed with it, so in \b0 x just the x is text.
    // File line ends match before the last group and are dropped.
    static const QRegularExpression token(QStringLiteral(R"(\\([a-z]+)(-?\d+)? ?|\\(.)|([{}])|\r\n|(.))"));
    ParagraphMark current;
    // Starts behind the colour table, so that font names and the like are not read as text.
    const QString text = QString::fromLatin1(rtf.mid(rtf.indexOf('}', rtf.indexOf("\\colortbl")) + 1));
    for (auto match = token.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (m.captured(1) == QLatin1String("plain")) {
            current.underlined = false;
        } else if (m.captured(1) == QLatin1String("ul")) {
            current.underlined = true;
        } else if (m.captured(1) == QLatin1String("par")) {
            // Takes the underline state in force at the par itself. It carries on into the next
            // paragraph until plain or ul changes it, so just the text is cleared.
            marks.push_back(current);
            current.text.clear();
        } else if (!m.captured(3).isEmpty() || !m.captured(5).isEmpty()) {
            current.text += m.captured(3) + m.captured(5);
        }
    }
    return marks;
}

// A header line is underlined to its line break; the empty lines before and after it are not,
// so that what is typed on them is plain text.
TEST_F(ProjectNotesMgr, onlyTheHeaderLinesOfTheFileAreUnderlined)
{
    addSend(QStringLiteral("Ping"));
    addSend(QStringLiteral("Reset"), QStringLiteral("{\\rtf1\\ansi {\\ul resets} the pump\\par}"));
    addReceive(QStringLiteral("Pong"));
    write(-1, -1, QStringLiteral("Pump test bench."));
    ASSERT_TRUE(save());

    const std::vector<ParagraphMark> marks = paragraphMarks(fileBytes());
    QStringList texts;
    for (const ParagraphMark &mark : marks) {
        texts.append(mark.text);
        const bool header = mark.text.startsWith(QLatin1String(ProjectNotesDocument::headerStart));
        // One comparison serves both kinds: a header's mark must be underlined, an empty
        // paragraph's must not. The paragraph with the partly underlined documentation is neither
        // and is passed over.
        if (header || mark.text.isEmpty()) {
            EXPECT_EQ(mark.underlined, header) << mark.text.toStdString();
        }
    }
    // Ping has no documentation, so two empty paragraphs follow its header: the one below it and
    // the one above the next header.
    EXPECT_EQ(texts,
        (QStringList { QString(), ProjectNotesDocument::projectHeader(), QString(),
            QStringLiteral("Pump test bench."), QString(),
            ProjectNotesDocument::sendHeader(0, QStringLiteral("Ping")), QString(), QString(),
            ProjectNotesDocument::sendHeader(1, QStringLiteral("Reset")), QString(),
            QStringLiteral("resets the pump"), QString(),
            ProjectNotesDocument::receiveHeader(0, QStringLiteral("Pong")) }));
}

TEST_F(ProjectNotesMgr, aBrokenFileTakesNothingOverAndSaysWhy)
{
    addSend(QStringLiteral("A"), QStringLiteral("kept doc"));
    manager.rtfDocNotepadPart = QStringLiteral("kept notes");
    const QByteArray good
        = "{\\rtf1\\ansi \\par |~~~~ TESSALINE PROJECT DOCUMENTATION\\par\\par new notes\\par "
          "\\par |~~~~ TESSALINE SEND SEQUENCE INDEX= 0    NAME=A\\par\\par new doc}";
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString reason;
    };
    QByteArray deep = "{\\rtf1 ";
    // These 100000 groups are not closed either, yet the reason must be the depth, so the limit
    // has to be checked while reading and not at the end.
    deep += QByteArray(100000, '{');
    // Taking 5 characters off good removes the last word and the closing brace. Both headers and
    // the notes are still whole, and even so nothing of them may be taken over.
    const std::vector<Case> cases {
        { "truncated", good.chopped(5), QStringLiteral("The RTF text ends before its groups are closed.") },
        { "not RTF", "plain words", QStringLiteral("This is not an RTF text.") },
        { "nested too deep", deep, QStringLiteral("The RTF text nests its groups more than 256 deep.") },
        { "empty", QByteArray(), QStringLiteral("This is not an RTF text.") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.bytes);
        EXPECT_FALSE(load());
        EXPECT_EQ(manager.lastError(), c.reason);
        EXPECT_EQ(manager.rtfDocNotepadPart, QStringLiteral("kept notes"));
        EXPECT_EQ(modSequenceManagement::sendSeqList[0].documentation, QStringLiteral("kept doc"));
        EXPECT_EQ(fileBytes(), c.bytes) << "the file stays";
    }

    writeFile(good);
    ASSERT_TRUE(load());
    EXPECT_EQ(plainOf(manager.rtfDocNotepadPart), QStringLiteral("new notes"));
    EXPECT_EQ(sendDoc(0), QStringLiteral("new doc"));
}

TEST_F(ProjectNotesMgr, aMissingFileChangesNothing)
{
    addSend(QStringLiteral("A"), QStringLiteral("doc"));
    manager.rtfDocNotepadPart = QStringLiteral("notes");
    // No file is a success, unlike the empty file above, which is refused as not being RTF.
    EXPECT_TRUE(load());
    EXPECT_EQ(manager.rtfDocNotepadPart, QStringLiteral("notes"));
    EXPECT_EQ(box.toPlainText(), ClProjectNotesMgr::defaultText(3));
}

TEST_F(ProjectNotesMgr, theBoxCountsDefaultTextsAndWhiteSpaceAsEmpty)
{
    for (int16_t noteInfo = 1; noteInfo <= 3; ++noteInfo) {
        manager.NotepadReset(noteInfo);
        EXPECT_TRUE(manager.IsEmpty()) << noteInfo;
        EXPECT_FALSE(box.textCursor().hasSelection()) << "not shown as selected";
        EXPECT_EQ(box.textCursor().position(), 0);
        EXPECT_EQ(manager.getRtfContents(), QString());
    }
    box.setPlainText(QStringLiteral(" \t\n\n ") + ClProjectNotesMgr::defaultText(1));
    EXPECT_TRUE(manager.IsEmpty());
    // Removes the white space in front of the default text too, but leaves a box with content
    // untouched, as the x shows.
    manager.clearDefaultText();
    EXPECT_EQ(box.toPlainText(), QString());
    box.setPlainText(QStringLiteral("x"));
    EXPECT_FALSE(manager.IsEmpty());
    manager.clearDefaultText();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("x"));

    // Each paragraph is looked at on its own first; the texts between decide as the whole does.
    const QString nbsp(QChar(0x00A0));
    // White space includes the no-break space and the line separator. Default texts may be
    // repeated or surrounded by blanks, but one letter anywhere, even after 2000 empty paragraphs,
    // makes the box count as filled.
    const struct
    {
        const char *what;
        QString text;
        bool empty;
    } cases[] = {
        { "white space of every kind", nbsp + QStringLiteral("\n \t\n") + QString(QChar::LineSeparator),
            true },
        { "a default text between blank paragraphs",
            QStringLiteral("\n\n") + ClProjectNotesMgr::defaultText(3), true },
        { "two default texts",
            ClProjectNotesMgr::defaultText(1) + QStringLiteral("\n") + ClProjectNotesMgr::defaultText(2),
            true },
        { "a letter after many blank paragraphs", QStringLiteral("\n").repeated(2000) + QStringLiteral("x"),
            false },
        { "a letter beside a default text", ClProjectNotesMgr::defaultText(1) + QStringLiteral("x"), false },
        { "a letter below a default text", ClProjectNotesMgr::defaultText(1) + QStringLiteral("\n\nx"),
            false },
        { "a blank between two words", QStringLiteral("a") + nbsp + QStringLiteral("b"), false },
    };
    for (const auto &c : cases) {
        box.setPlainText(c.text);
        EXPECT_EQ(manager.IsEmpty(), c.empty) << c.what;
    }
}

TEST_F(ProjectNotesMgr, trimmingLeavesOneLineBreakAtEachEnd)
{
    QTextDocument document;
    // Just the runs at the ends shrink: the blank paragraph between a and b stays, and word
    // without line breaks gets none added.
    const struct
    {
        QString before;
        QString after;
    } cases[] = {
        { QStringLiteral("\n\n\nword\n\n"), QStringLiteral("\nword\n") },
        { QStringLiteral("\nword\n"), QStringLiteral("\nword\n") },
        { QStringLiteral("word"), QStringLiteral("word") },
        { QStringLiteral("\n\na\n\nb\n\n\n"), QStringLiteral("\na\n\nb\n") },
    };
    for (const auto &c : cases) {
        document.setPlainText(c.before);
        trimEmptyLines(document);
        EXPECT_EQ(document.toPlainText(), c.after) << c.before.toStdString();
    }
}

TEST_F(ProjectNotesMgr, labelsNameTheSelectedSequence)
{
    addSend(QStringLiteral("s0"));
    addSend(QStringLiteral("s1"));
    addSend(QStringLiteral("s2"));
    addReceive(QStringLiteral("r0"));
    EXPECT_EQ(manager.getSequenceDocLabel(-1, -1), QString());
    // The valid send index decides; receive index 5 does not exist and does not matter.
    EXPECT_EQ(manager.getSequenceDocLabel(2, 5), QStringLiteral("Send Sequence Index 2 : s2"));
    // With three send sequences, index 3 is one past the last, so the receive index is used. In
    // the next call neither index names a sequence, and the label is empty.
    EXPECT_EQ(manager.getSequenceDocLabel(3, 0), QStringLiteral("Receive Sequence Index 0 : r0"));
    EXPECT_EQ(manager.getSequenceDocLabel(-1, 1), QString());
}

TEST_F(ProjectNotesMgr, copyAndPasteGoThroughBothClipboards)
{
    clipboard.setText(QStringLiteral("before"), ClipboardFormat::plainText);
    box.setPlainText(QStringLiteral("41 42"));
    manager.NotepadCopy();
    EXPECT_EQ(clipboard.text(ClipboardFormat::plainText), QStringLiteral("before")) << "nothing selected";

    ProgramSettings::commTabIndex = 1; // HEX
    manager.NotepadSelectAll();
    manager.NotepadCopy();
    EXPECT_EQ(clipboard.text(ClipboardFormat::plainText), QStringLiteral("41 42"));
    EXPECT_TRUE(clipboard.text(ClipboardFormat::richText).startsWith(QStringLiteral("{\\rtf1")));
    // Read as hex, 41 42 are the characters A and B.
    EXPECT_EQ(modSequenceManagement::clipboardSequence.getRawASCII(), QStringLiteral("AB"))
        << "copied notes paste as a sequence";

    manager.NotepadReset(1);
    window.enableSaves = 0;
    // Drops the plain text of the copy, so the paste has just the RTF to take.
    clipboard.clear();
    clipboard.setText(QStringLiteral("{\\rtf1\\ansi \\b bold\\b0  text}"), ClipboardFormat::richText);
    manager.NotepadPaste();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("bold text")) << "the default text went";
    EXPECT_EQ(window.enableSaves, 1);
    QTextCursor cursor(box.document());
    // charFormat describes the character before the cursor, here the o of bold.
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);

    manager.NotepadSelectAll();
    manager.NotepadCut();
    EXPECT_EQ(box.toPlainText(), QString());
    EXPECT_EQ(clipboard.text(ClipboardFormat::plainText), QStringLiteral("bold text"));
}

// Accents pasted as plain text or RTF stay in runs of 30 on a letter, a grapheme joiner between,
// like those read from a file.
TEST_F(ProjectNotesMgr, pastedAccentsStayInRunsOfThirty)
{
    const QString acute(QChar(0x0301));
    const QString joiner(QChar(StreamSafeText::graphemeJoiner));
    const QString thirty = acute.repeated(30);
    clipboard.setText(QLatin1Char('a') + acute.repeated(70), ClipboardFormat::plainText);
    manager.NotepadPaste();
    // 70 accents split into 30, 30 and 10, with a joiner at each of the two seams.
    EXPECT_EQ(box.toPlainText(), QLatin1Char('a') + thirty + joiner + thirty + joiner + acute.repeated(10));

    box.clear();
    clipboard.clear();
    // 769 is the decimal form of U+0301, and the question mark is the substitute that a reader
    // knowing Unicode skips. One accent more than 30 brings one joiner.
    clipboard.setText(QStringLiteral("{\\rtf1 b") + QStringLiteral("\\u769?").repeated(31) + QLatin1Char('}'),
        ClipboardFormat::richText);
    manager.NotepadPaste();
    EXPECT_EQ(box.toPlainText(), QLatin1Char('b') + thirty + joiner + acute);
}

// A word far too long for a line, pasted, makes the box break lines anywhere (breaking between
// words only would lay it out in a time that grows with its square); the next text shown
// breaks between words again.
TEST_F(ProjectNotesMgr, aPastedVeryLongWordBreaksLinesAnywhereUntilTheNextTextIsShown)
{
    box.setPlainText(QStringLiteral("Dump: "));
    // setPlainText leaves the cursor at the start, so without this the paste would land before
    // Dump.
    box.moveCursor(QTextCursor::End);
    clipboard.setText(QStringLiteral("0A 0B 0C"), ClipboardFormat::plainText);
    manager.NotepadPaste();
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

    // One character over the constant. It is pasted directly behind 0C, so the word in the box is
    // two characters longer still.
    const QString dump(ProjectNotesDocument::longestWordWrappedAtWords + 1, QLatin1Char('7'));
    clipboard.setText(dump, ClipboardFormat::plainText);
    manager.NotepadPaste();
    EXPECT_TRUE(box.toPlainText().endsWith(dump));
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAnywhere);

    manager.rtfDocNotepadPart = QStringLiteral("Pump test bench.");
    manager.readRtfFromSequence(false, -1, -1);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Pump test bench."));
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

} // namespace
} // namespace editorstest
