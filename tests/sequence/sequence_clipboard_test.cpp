/*
 * Tests how a sequence is copied and pasted between the lists, the module's own clipboard, the
 * system clipboard and the editor control. A copy fills the module's text, sequence and records
 * and puts the text on the system clipboard. A paste compares the system text with the module's
 * own: if they agree, the whole record comes back and the result is true, otherwise the text is
 * parsed and the result is false. Every fixture test starts with the send sequence "ping" and the
 * receive sequence "pong", each at index 0 of its list.
 */
#include "tests/sequence/seqlists_test_support.h"

using namespace seqlists;
using namespace modSequenceManagement;

namespace {

// The editor control's clipboard: records what it was given, answers with a script.
class FakeEditor final : public EditSequenceClipboard
{
public:
    QString givenText;
    Elements givenElements;
    QString ownText;
    Elements ownElements;

    // The span is only a view of the caller's elements, so they are copied to be compared after
    // the call.
    void setClipboard(QString &text, std::span<const SequenceElement> elements) override
    {
        givenText = text;
        givenElements.assign(elements.begin(), elements.end());
    }

    void getClipboard(QString &text, std::vector<SequenceElement> &elements) override
    {
        text = ownText;
        elements = ownElements;
    }
};

class SequenceClipboardTest : public SequenceListsTest
{
protected:
    // The base constructor has already allocated the lists, so both records land at index 0. The
    // options are filled in so that a paste that loses one of them is noticed.
    SequenceClipboardTest()
    {
        addSend(QStringLiteral("ping"), { 0x01, 0x02 });
        SendSequenceRecord &ping = sendSeqList[0];
        ping.repeat = 1;
        ping.repeatInterval = 250;
        ping.checksumSpec = QStringLiteral("MOD256");
        ping.documentation = QStringLiteral("{\\rtf1 ping doc}");
        // Mask has two operands and Not has one, so these seven elements are four characters: a
        // masked one, a negated one, the plain 0x03 and Any.
        addReceive(QStringLiteral("pong"), 0, { Mask, 0x0F, 0x01, Not, 0x05, 0x03, Any });
        ReceiveSequenceRecord &pong = receiveSeqList[0];
        pong.checksumSpec = QStringLiteral("XOR");
        pong.documentation = QStringLiteral("{\\rtf1 pong doc}");
        pong.comment = QStringLiteral("got it");
    }

    // Writes to the fake behind the module's back, as another program would, so the module's own
    // text stays as it was.
    void putForeignText(const QString &text) { clipboard.contents[ClipboardFormat::plainText] = text; }
    QString systemText() { return clipboard.text(ClipboardFormat::plainText); }
};

} // namespace

TEST_F(SequenceClipboardTest, copiedRowGoesOnTheSystemClipboardInTheListRepresentation)
{
    copySendSeqToClipboard(0, SequenceRepresentation::HEX);
    EXPECT_EQ(systemText(), QStringLiteral("01 02"));
    EXPECT_EQ(clipboardText, QStringLiteral("01 02"));
    EXPECT_EQ(elementsOf(clipboardSequence), Elements({ 0x01, 0x02 }));
    // There is one record in each list, so 1 is the first send index out of range, and -1 covers
    // the lower end.
    expectIndexError(
        [] { copySendSeqToClipboard(1, SequenceRepresentation::HEX); }, "illegal send sequence index");
    expectIndexError(
        [] { copyReceiveSeqToClipboard(-1, SequenceRepresentation::HEX); }, "illegal receive sequence index");
}

TEST_F(SequenceClipboardTest, ownTextPastesTheWholeCopiedRecord)
{
    copySendSeqToClipboard(0, SequenceRepresentation::HEX);
    SendSequenceRecord pasted;
    EXPECT_TRUE(pasteSendSeqFromClipboard(pasted, SequenceRepresentation::HEX));
    EXPECT_EQ(pasted.name, QStringLiteral("ping"));
    EXPECT_EQ(elementsOf(pasted.sequence), Elements({ 0x01, 0x02 }));
    EXPECT_EQ(pasted.repeat, 1);
    EXPECT_EQ(pasted.repeatInterval, 250);
    EXPECT_EQ(pasted.checksumSpec, QStringLiteral("MOD256"));
    EXPECT_EQ(pasted.documentation, QStringLiteral("{\\rtf1 ping doc}"));

    ReceiveSequenceRecord asReceive;
    // Preset to 3 to show that the paste overwrites it: a send sequence has no answer to bring
    // along, so the index ends as -1 and the record becomes active.
    asReceive.answerIndex = 3;
    EXPECT_TRUE(pasteReceiveSeqFromClipboard(asReceive, SequenceRepresentation::HEX));
    EXPECT_EQ(asReceive.name, QStringLiteral("ping"));
    EXPECT_EQ(elementsOf(asReceive.sequence), Elements({ 0x01, 0x02 }));
    EXPECT_EQ(asReceive.checksumSpec, QStringLiteral("MOD256"));
    EXPECT_EQ(asReceive.documentation, QStringLiteral("{\\rtf1 ping doc}"));
    EXPECT_EQ(asReceive.answerIndex, -1);
    EXPECT_EQ(asReceive.active, 1);
}

TEST_F(SequenceClipboardTest, copiedReceiveSequenceLosesReceiveOnlyCharactersInTheSendList)
{
    copyReceiveSeqToClipboard(0, SequenceRepresentation::HEX);
    SendSequenceRecord pasted;
    EXPECT_TRUE(pasteSendSeqFromClipboard(pasted, SequenceRepresentation::HEX));
    EXPECT_EQ(pasted.name, QStringLiteral("pong"));
    // Mask and Not go together with their operands. If only the operators were dropped, 0x0F, 0x01
    // and 0x05 would be left behind as plain bytes to send.
    EXPECT_EQ(elementsOf(pasted.sequence), Elements({ 0x03, Any }));
    EXPECT_EQ(pasted.checksumSpec, QStringLiteral("XOR"));
    EXPECT_EQ(pasted.documentation, QStringLiteral("{\\rtf1 pong doc}"));

    // The filtering worked on the pasted record only: the clipboard still holds all seven elements
    // and the receive options.
    ReceiveSequenceRecord again;
    EXPECT_TRUE(pasteReceiveSeqFromClipboard(again, SequenceRepresentation::HEX));
    EXPECT_EQ(elementsOf(again.sequence), Elements({ Mask, 0x0F, 0x01, Not, 0x05, 0x03, Any }));
    EXPECT_EQ(again.comment, QStringLiteral("got it"));
    EXPECT_EQ(again.answerIndex, 0);
}

TEST_F(SequenceClipboardTest, foreignTextIsParsedAndNamedOnlyInAscii)
{
    // An own copy comes first, so that the module has a text, "01 02", from which the foreign one
    // differs.
    copySendSeqToClipboard(0, SequenceRepresentation::HEX);
    putForeignText(QStringLiteral("Hi\r\nthere"));
    SendSequenceRecord ascii;
    // Set to show that a foreign paste clears the options the record had before.
    ascii.repeat = 1;
    EXPECT_FALSE(pasteSendSeqFromClipboard(ascii, SequenceRepresentation::ASCII));
    // The name ends at the carriage return, while the sequence keeps both line end characters as
    // 13 and 10.
    EXPECT_EQ(ascii.name, QStringLiteral("Hi"));
    EXPECT_EQ(elementsOf(ascii.sequence), Elements({ 'H', 'i', 13, 10, 't', 'h', 'e', 'r', 'e' }));
    EXPECT_EQ(ascii.repeat, 0);
    EXPECT_TRUE(ascii.checksumSpec.isEmpty());

    putForeignText(QStringLiteral("41 42 43"));
    SendSequenceRecord hex;
    EXPECT_FALSE(pasteSendSeqFromClipboard(hex, SequenceRepresentation::HEX));
    EXPECT_TRUE(hex.name.isEmpty());
    EXPECT_EQ(elementsOf(hex.sequence), Elements({ 0x41, 0x42, 0x43 }));

    // hex still holds three elements from the paste before, so size 0 shows that unreadable text
    // empties the record instead of leaving it alone.
    putForeignText(QStringLiteral("not hex at all"));
    EXPECT_FALSE(pasteSendSeqFromClipboard(hex, SequenceRepresentation::HEX));
    EXPECT_EQ(hex.sequence.size(), 0);
}

TEST_F(SequenceClipboardTest, foreignTextLosesTheCharactersTheListMayNotHold)
{
    // The text is made by the sequence itself, so the test need not spell out how Mask and Any are
    // written. The send list then drops the masked character with its operands, as it does for an
    // own record.
    putForeignText(sequenceOf({ Mask, 0x0F, 0x01, 0x03, Any }).getClipboardText(SequenceRepresentation::HEX));
    SendSequenceRecord send;
    EXPECT_FALSE(pasteSendSeqFromClipboard(send, SequenceRepresentation::HEX));
    EXPECT_EQ(elementsOf(send.sequence), Elements({ 0x03, Any }));
    ReceiveSequenceRecord receive;
    EXPECT_FALSE(pasteReceiveSeqFromClipboard(receive, SequenceRepresentation::HEX));
    EXPECT_EQ(elementsOf(receive.sequence), Elements({ Mask, 0x0F, 0x01, 0x03, Any }));
}

TEST_F(SequenceClipboardTest, pastedTextIsBoundedByTheSequenceLength)
{
    // 5000 characters are cut to the 1024 set by the fixture, and the name is cut on its own to
    // 255.
    putForeignText(QString(5000, QLatin1Char('a')));
    SendSequenceRecord pasted;
    pasteSendSeqFromClipboard(pasted, SequenceRepresentation::ASCII);
    EXPECT_EQ(pasted.sequence.size(), 1024);
    EXPECT_EQ(pasted.name, QString(255, QLatin1Char('a')));
}

TEST_F(SequenceClipboardTest, busyClipboardGivesAnEmptySequence)
{
    copySendSeqToClipboard(0, SequenceRepresentation::HEX);
    // Set only after the copy, which needs the clipboard. The own record would match, but without
    // the system text that cannot be told, so nothing is pasted.
    clipboard.busy = true;
    SendSequenceRecord pasted;
    EXPECT_FALSE(pasteSendSeqFromClipboard(pasted, SequenceRepresentation::HEX));
    EXPECT_EQ(pasted.sequence.size(), 0);
}

TEST(SequenceName, firstPrintableRunOfAtMost255Characters)
{
    // The name is the run at the very start: a leading tab gives empty text and is not skipped.
    // Accented letters, the euro sign and Japanese characters count as printable. The literal with
    // \x01 is split because the escape would otherwise take the letters "def" as further hex
    // digits.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("Hello\r\nWorld"), QStringLiteral("Hello") },
        { QString(300, QLatin1Char('x')), QString(255, QLatin1Char('x')) },
        { QStringLiteral("\tTab first"), QString() },
        { QStringLiteral("abc\x01"
                         "def"),
            QStringLiteral("abc") },
        { QStringLiteral("caf\u00e9 \u20ac 5"), QStringLiteral("caf\u00e9 \u20ac 5") },
        { QStringLiteral("\u65e5\u672c"), QStringLiteral("\u65e5\u672c") },
        { QString(), QString() },
    };
    for (const auto &[text, name] : cases)
        EXPECT_EQ(nameFromText(text), name) << text.toStdString();
}

TEST_F(SequenceClipboardTest, editorReceivesTheClipboardAndGivesBackOnlyNewElements)
{
    copySendSeqToClipboard(0, SequenceRepresentation::HEX);
    FakeEditor editor;
    putClipboardToEditor(editor);
    EXPECT_EQ(editor.givenText, QStringLiteral("01 02"));
    // Elements travel to and from the control with -1 as the end mark, which is no part of the
    // sequence.
    EXPECT_EQ(editor.givenElements, Elements({ 0x01, 0x02, -1 }));

    // Same elements: the copied record stays, with its name and options.
    editor.ownText = QStringLiteral("something else");
    editor.ownElements = { 0x01, 0x02, -1 };
    getClipboardFromEditor(editor, SequenceRepresentation::HEX);
    EXPECT_EQ(clipboardText, QStringLiteral("01 02"));
    EXPECT_EQ(clipboardSendRecord.name, QStringLiteral("ping"));

    // New elements: a bare sequence clipboard with the control's text.
    editor.ownText = QStringLiteral("07 08");
    editor.ownElements = { 0x07, 0x08, -1 };
    getClipboardFromEditor(editor, SequenceRepresentation::Decimal);
    // The control's text is taken over as it is. Writing the elements anew in Decimal would give
    // "007 008".
    EXPECT_EQ(clipboardText, QStringLiteral("07 08"));
    EXPECT_EQ(elementsOf(clipboardSequence), Elements({ 0x07, 0x08 }));
    EXPECT_TRUE(clipboardSendRecord.name.isEmpty());
    EXPECT_EQ(clipboardSendRecord.repeat, 0);
    EXPECT_EQ(elementsOf(clipboardReceiveRecord.sequence), Elements({ 0x07, 0x08 }));
    EXPECT_EQ(systemText(), QStringLiteral("01 02"));

    // Once the control's text is on the system clipboard, pasting brings its elements back.
    putForeignText(QStringLiteral("07 08"));
    SendSequenceRecord pasted;
    // ASCII is passed on purpose: parsing "07 08" that way would give five characters, so the
    // elements 7 and 8 can only come from the module's own clipboard.
    EXPECT_TRUE(pasteSendSeqFromClipboard(pasted, SequenceRepresentation::ASCII));
    EXPECT_EQ(elementsOf(pasted.sequence), Elements({ 0x07, 0x08 }));
}

TEST_F(SequenceClipboardTest, setSequenceClipboardRebuildsRecordsButNotTheSystemClipboard)
{
    copySendSeqToClipboard(0, SequenceRepresentation::HEX);
    // Only the sequence is changed here; setSequenceClipboard has to derive the text and both
    // records from it. Decimal writes three digits each, so 'A', which is 65, becomes "065".
    clipboardSequence = sequenceOf({ 'A', 'B' });
    setSequenceClipboard(SequenceRepresentation::Decimal);
    EXPECT_EQ(clipboardText, QStringLiteral("065 066"));
    // The name and checksum belonged to "ping" and must not stay attached to other elements.
    EXPECT_TRUE(clipboardSendRecord.name.isEmpty());
    EXPECT_TRUE(clipboardSendRecord.checksumSpec.isEmpty());
    EXPECT_EQ(elementsOf(clipboardSendRecord.sequence), Elements({ 'A', 'B' }));
    EXPECT_EQ(elementsOf(clipboardReceiveRecord.sequence), Elements({ 'A', 'B' }));
    EXPECT_EQ(systemText(), QStringLiteral("01 02"));
}
