// The sequence editor control's rules without its widget: typing in each representation,
// special characters and their operands, groups, the length limit, the clipboard and undo.

#include "editors/EditSequenceModel.h"
#include "tests/editors/editors_test_support.h"

using namespace editorstest;

namespace {

constexpr int32_t A = SequenceRepresentation::ASCII;
constexpr int32_t H = SequenceRepresentation::HEX;
constexpr int32_t D = SequenceRepresentation::Decimal;
constexpr int32_t B = SequenceRepresentation::Binary;

const QString sendSet = QStringLiteral("?#&%!");
const QString receiveSet = QStringLiteral("R?#%&!^~");
const QString defaultShortcuts = QStringLiteral("10,3,13,n,13,2,13,r,");

// Drives the model directly; the clipboard and the beep counter come from EditorsTest. Filled
// sequences handed to setElements end with sequenceEndMarker, while elements() gives them back
// without it.
class EditSequenceModelTest : public EditorsTest
{
protected:
    EditSequenceModel model;

    void configure(int32_t mode, const QString &allowed = QString())
    {
        model.setEditMode(mode);
        model.setSpecialCharactersAllowed(allowed);
        model.setShortcuts(defaultShortcuts);
    }

    void type(const QString &text)
    {
        for (const QChar character : text)
            model.typeCharacter(character);
    }

    Elements elements() const { return { model.elements().begin(), model.elements().end() }; }

    QStringList tokenTexts() const
    {
        QStringList texts;
        for (const EditSequenceModel::Token &token : model.tokens())
            texts.append(token.text);
        return texts;
    }
};

struct TypingCase
{
    const char *name;
    int32_t mode;
    QString allowed;
    QString typed;
    Elements expected;
    int beeps;
};

TEST_F(EditSequenceModelTest, TypingInEachRepresentation)
{
    // A refused character beeps and leaves the open number as it was: in "4g2" the 2 still
    // completes 0x42, and in "256 7" the 6 would give 256, so 25 stays until the blank closes it.
    // A symbol refused after a backslash leaves the backslash waiting, so the # that follows still
    // gives Opt. Line gets its operand as zero at once, which is why "!?" gives Line, 0, Any.
    const TypingCase cases[] = {
        { "hex pairs close by themselves", H, {}, "4142", { 0x41, 0x42 }, 0 },
        { "hex separators close short numbers", H, {}, "41 4,a", { 0x41, 0x04, 0x0A }, 0 },
        { "hex refuses other letters", H, {}, "4g2", { 0x42 }, 1 },
        { "decimal three digits", D, {}, "065066255", { 65, 66, 255 }, 0 },
        { "decimal refuses a digit past 255", D, {}, "256 7", { 25, 7 }, 1 },
        { "binary eight digits", B, {}, "010000011 1", { 65, 1, 1 }, 0 },
        { "binary refuses other digits", B, {}, "12", { 1 }, 1 },
        { "ascii characters are bytes", A, {}, QStringLiteral("A?1\u00e9"), { 0x41, 0x3F, 0x31, 0xE9 }, 0 },
        { "ascii editor letters", A, {}, "\\r\\n", { 13, 10 }, 0 },
        { "ascii escaped backslash", A, {}, "\\\\", { 92 }, 0 },
        { "ascii escaped special", A, sendSet, "x\\?y", { 'x', Any, 'y' }, 0 },
        { "ascii escape of a symbol not allowed waits", A, QStringLiteral("#"), "\\?#", { Opt }, 1 },
        { "hex special characters", H, sendSet, "41?#%", { 0x41, Any, Opt, Brk }, 0 },
        { "hex special character not allowed", H, QStringLiteral("#"), "?#", { Opt }, 1 },
        { "delay takes its operand", H, sendSet, "&0A42", { Delay, 0x0A, 0x42 }, 0 },
        { "a blank before the operand changes nothing", H, sendSet, "& 0A", { Delay, 0x0A }, 0 },
        { "mask takes two operands", H, receiveSet, "^F00A", { Mask, 0xF0, 0x0A }, 0 },
        { "not-byte takes one operand", D, receiveSet, "~065", { Not, 65 }, 0 },
        { "operand left as zero", H, sendSet, "!?", { Line, 0, Any }, 0 },
        { "ascii operand is a character", A, sendSet, "\\&d", { Delay, 'd' }, 0 },
        { "receive operator refused on the send side", H, sendSet, "^~", {}, 2 },
    };
    for (const TypingCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case left, an open number included, which would otherwise take
        // the first digits of this one. The beeps are reset last so that typing alone is counted.
        model.clear();
        configure(c.mode, c.allowed);
        beeper.beeps = 0;
        type(c.typed);
        EXPECT_EQ(elements(), c.expected);
        EXPECT_EQ(beeper.beeps, c.beeps);
    }
}

TEST_F(EditSequenceModelTest, SwitchingRepresentationKeepsTheElementsAndShowsThemAnew)
{
    configure(H, sendSet);
    // The 64 after & becomes the operand of Delay. From here on a switch changes how the next
    // typing is read: B, 067 and 01000100 add 66, 67 and 68.
    type(QStringLiteral("41 0D ? &64"));
    model.setEditMode(A);
    type(QStringLiteral("B"));
    model.setEditMode(D);
    type(QStringLiteral("067"));
    model.setEditMode(B);
    type(QStringLiteral("01000100"));
    const Elements expected { 0x41, 0x0D, Any, Delay, 0x64, 'B', 'C', 'D' };
    EXPECT_EQ(elements(), expected);

    // A special character takes the width of a number: ? is shown twice in HEX, three times in
    // decimal and eight times in binary, and in angle brackets in ASCII.
    const std::pair<int32_t, QStringList> shown[] = {
        { A, { "A", "<CR>", "<?>", "<&>", "d", "B", "C", "D" } },
        { H, { "41", "0D", "??", "&&", "64", "42", "43", "44" } },
        { D, { "065", "013", "???", "&&&", "100", "066", "067", "068" } },
        { B,
            { "01000001", "00001101", "????????", "&&&&&&&&", "01100100", "01000010", "01000011",
                "01000100" } },
    };
    for (const auto &[mode, texts] : shown) {
        model.setEditMode(mode);
        EXPECT_EQ(tokenTexts(), texts) << mode;
    }
    const std::vector<EditSequenceModel::Token> tokens = model.tokens();
    // Binary is the mode now, so the 13 has the role data. In ASCII the same byte is a
    // controlCharacter, as the last test of this file shows.
    EXPECT_EQ(tokens[1].role, EditSequenceModel::Role::data);
    EXPECT_EQ(tokens[2].role, EditSequenceModel::Role::wildcard);
    EXPECT_EQ(tokens[3].role, EditSequenceModel::Role::functionCharacter);
    EXPECT_EQ(tokens[4].role, EditSequenceModel::Role::operand);
}

TEST_F(EditSequenceModelTest, NumbersBeingTypedShowTheirDigitsAndBackspaceTakesThemBack)
{
    configure(D);
    type(QStringLiteral("12"));
    EXPECT_EQ(tokenTexts(), QStringList { "12" });
    // An open number is shown with the digits typed so far, without leading zeros. The blank typed
    // further down closes the 7, which then shows as 007.
    EXPECT_TRUE(model.tokens()[0].open);
    model.backspace();
    EXPECT_EQ(elements(), Elements { 1 });
    model.backspace();
    EXPECT_EQ(elements(), Elements {});
    type(QStringLiteral("7 "));
    EXPECT_EQ(tokenTexts(), QStringList { "007" });
}

TEST_F(EditSequenceModelTest, CaretAndDeletionTreatASpecialCharacterAndItsOperandsAsOne)
{
    configure(H, receiveSet);
    model.setElements(Elements { 0x41, Mask, 0xF0, 0x0A, 0x42, sequenceEndMarker });
    // setElements puts the caret behind the last element. One step left passes 0x42 to 4, the next
    // passes Mask and both its operands to 1.
    EXPECT_EQ(model.caret(), 5);
    model.moveLeft(false);
    model.moveLeft(false);
    EXPECT_EQ(model.caret(), 1);
    model.moveRight(true);
    EXPECT_EQ(model.selectionStart(), 1);
    EXPECT_EQ(model.selectionEnd(), 4);
    model.moveCaret(3, false); // inside the group: to its start
    EXPECT_EQ(model.caret(), 1);

    // An operand clicked is replaced by what is typed next.
    model.placeAtElement(3, false);
    // The element picked is the second operand. Typing overwrites it in place, so the group keeps
    // its length and the caret ends behind it at 4; one backspace there takes all three elements.
    type(QStringLiteral("55"));
    EXPECT_EQ(elements(), (Elements { 0x41, Mask, 0xF0, 0x55, 0x42 }));
    EXPECT_EQ(model.caret(), 4);

    model.backspace();
    EXPECT_EQ(elements(), (Elements { 0x41, 0x42 }));
    EXPECT_EQ(model.caret(), 1);
    model.setElements(Elements { Delay, 5, 0x42, sequenceEndMarker });
    model.moveCaret(0, false);
    model.deleteForward();
    EXPECT_EQ(elements(), Elements { 0x42 });
}

TEST_F(EditSequenceModelTest, LengthLimitRefusesWhatDoesNotFit)
{
    configure(H, sendSet);
    model.setMaxSequenceLength(3);
    // After 41 and 42 one place is free. & needs two, so it is refused, and 43 is then read as an
    // ordinary byte instead of an operand.
    type(QStringLiteral("4142&43"));
    EXPECT_EQ(elements(), (Elements { 0x41, 0x42, 0x43 }));
    EXPECT_EQ(beeper.beeps, 1); // the delay with its operand needs two places
    model.selectAll();
    type(QStringLiteral("&"));
    EXPECT_EQ(elements(), (Elements { Delay, 0 })); // typing replaces the selection
}

// A sequence longer than the limit (read from a project file) is shown whole; what it holds can be
// changed and removed, but nothing may make it longer again.
TEST_F(EditSequenceModelTest, ALongerSequenceHandedInIsKeptWholeAndNeverGrows)
{
    configure(H, sendSet);
    model.setMaxSequenceLength(3);
    model.setElements(Elements { 1, 2, 3, 4, 5, 6, sequenceEndMarker });
    EXPECT_EQ(elements(), (Elements { 1, 2, 3, 4, 5, 6 })) << "nothing cut";
    // Both digits are refused with a beep, since even the first would add an element.
    type(QStringLiteral("07"));
    EXPECT_EQ(elements(), (Elements { 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(beeper.beeps, 2);

    // One byte typed over two selected ones, then over one: shorter, then as long.
    model.moveCaret(0, false);
    model.moveCaret(2, true);
    // The first digit replaces the two selected elements and the second completes the same byte:
    // six elements become five. The next byte takes the place of the 3, and the length stays five.
    type(QStringLiteral("0A"));
    model.moveCaret(2, true);
    type(QStringLiteral("0B"));
    EXPECT_EQ(elements(), (Elements { 0x0A, 0x0B, 4, 5, 6 }));
    // Shortened, it stays within its new length: a paste fills the selection only.
    model.moveCaret(4, false);
    model.moveCaret(5, true);
    clipboard.setText(QStringLiteral("41 42"), ClipboardFormat::plainText);
    // The bound is now the five elements held, not the six handed in: with one selected, 41 fits
    // and 42 is refused with a beep.
    model.paste();
    EXPECT_EQ(elements(), (Elements { 0x0A, 0x0B, 4, 5, 0x41 }));
    EXPECT_EQ(beeper.beeps, 3);
    model.backspace();
    EXPECT_EQ(elements(), (Elements { 0x0A, 0x0B, 4, 5 }));
}

TEST_F(EditSequenceModelTest, CopiedElementsComeBackWhileTheClipboardHoldsTheirText)
{
    configure(H, sendSet);
    model.setElements(Elements { 0x41, Any, Delay, 10, sequenceEndMarker });
    model.selectAll();
    model.copy();
    EXPECT_EQ(clipboard.text(ClipboardFormat::plainText), QStringLiteral("41 ?? && 0A"));
    model.moveCaret(0, false);
    model.paste();
    EXPECT_EQ(elements(), (Elements { 0x41, Any, Delay, 10, 0x41, Any, Delay, 10 }));

    // The same text from elsewhere is read in the edit mode; special characters not allowed go.
    model.setEditMode(A);
    model.setElements({});
    clipboard.setText(QStringLiteral("Hi?"), ClipboardFormat::plainText);
    // In ASCII the ? of the text is read as the byte 0x3F, though it is allowed as a special
    // character.
    model.paste();
    EXPECT_EQ(elements(), (Elements { 'H', 'i', '?' }));

    model.setSpecialCharactersAllowed(QStringLiteral("#"));
    model.setEditMode(H);
    model.setElements({});
    clipboard.setText(QStringLiteral("41 ?? ## && 0A"), ClipboardFormat::plainText);
    model.paste();
    EXPECT_EQ(elements(), (Elements { 0x41, Opt }));
}

TEST_F(EditSequenceModelTest, PasteIsCutToTheLengthWhereAGroupEnds)
{
    configure(H, sendSet);
    model.setMaxSequenceLength(4);
    model.setElements(Elements { 0x30, 0x31, sequenceEndMarker });
    clipboard.setText(QStringLiteral("41 && 0A 42"), ClipboardFormat::plainText);
    // Two places are free. 41 takes one, and Delay with its operand no longer fits, so the paste
    // stops there: 42 is left out although one place remains.
    model.paste();
    EXPECT_EQ(elements(), (Elements { 0x30, 0x31, 0x41 }));
    EXPECT_EQ(beeper.beeps, 1);

    clipboard.setText(QStringLiteral("zz"), ClipboardFormat::plainText);
    model.paste();
    EXPECT_EQ(elements(), (Elements { 0x30, 0x31, 0x41 }));
    EXPECT_EQ(beeper.beeps, 2);
}

TEST_F(EditSequenceModelTest, CutAndTheClipboardHandOver)
{
    configure(D);
    model.setClipboard(QStringLiteral("program text"), Elements { 7, 8, sequenceEndMarker });
    clipboard.setText(QStringLiteral("program text"), ClipboardFormat::plainText);
    // The clipboard text equals the one given to setClipboard, so the elements kept beside it are
    // inserted. The words themselves hold no digit that decimal mode could read.
    model.paste();
    EXPECT_EQ(elements(), (Elements { 7, 8 }));
    model.moveCaret(1, false);
    model.moveCaret(2, true);
    model.cut();
    EXPECT_EQ(elements(), Elements { 7 });
    EXPECT_EQ(model.clipboardText(), QStringLiteral("008"));
    EXPECT_EQ(model.clipboardElements(), Elements { 8 });
}

TEST_F(EditSequenceModelTest, UndoTakesBackWholeChangesAndRedoDoesThemAgain)
{
    configure(H);
    type(QStringLiteral("4142"));
    // A typed byte is one undo step, not two for its digits, and the backspace is another: the
    // first undo restores 0x42, the next two empty the sequence.
    model.backspace();
    EXPECT_EQ(elements(), Elements { 0x41 });
    model.undo();
    EXPECT_EQ(elements(), (Elements { 0x41, 0x42 }));
    model.undo();
    model.undo();
    EXPECT_EQ(elements(), Elements {});
    model.redo();
    EXPECT_EQ(elements(), Elements { 0x41 });
    // Handing in a sequence clears the history, and undo with nothing to take back beeps.
    model.setElements({});
    EXPECT_FALSE(model.canUndo());
    model.undo();
    EXPECT_EQ(beeper.beeps, 1);
}

TEST_F(EditSequenceModelTest, DataOnlyRefusesSpecialCharactersWhateverIsAllowed)
{
    configure(H, sendSet);
    model.setDataOnly(true);
    type(QStringLiteral("?41"));
    clipboard.setText(QStringLiteral("?? 42"), ClipboardFormat::plainText);
    model.paste();
    EXPECT_EQ(elements(), (Elements { 0x41, 0x42 }));
    EXPECT_EQ(beeper.beeps, 1);
}

TEST_F(EditSequenceModelTest, AsciiShowsInvisibleBytesByValue)
{
    configure(A);
    // The 13 is shown by name, while 0xA0 and 0x7F, which would not be visible, appear as two hex
    // digits.
    model.setElements(Elements { 13, ' ', 0xA0, 0xE9, 0x7F, sequenceEndMarker });
    EXPECT_EQ(tokenTexts(), (QStringList { "<CR>", " ", "<A0>", QStringLiteral("\u00e9"), "<7F>" }));
    EXPECT_EQ(model.tokens()[0].role, EditSequenceModel::Role::controlCharacter);
}

} // namespace
