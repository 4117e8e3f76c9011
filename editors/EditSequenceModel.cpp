/*
 * Holds the sequence and applies typing, caret moves and deletions to it. Bytes are stored as
 * codes from zero up and special characters as the negated code of their symbol; a special
 * character and its operands form a group, which caret moves and deletions treat as a unit except
 * while operands are filled in. Entry can be unfinished in two ways: m_open and m_openDigits track
 * a number being typed, m_escapePending a backslash in ASCII. finishEntry() ends both without
 * altering elements. Insertions and removals call remember() before touching the elements and
 * changed() afterwards.
 */
#include "editors/EditSequenceModel.h"

#include "platform/AnsiCodePage.h"
#include "platform/Beeper.h"
#include "sequence/SequenceCodec.h"

#include <algorithm>

namespace {

// A maximum of zero or less is raised to this.
constexpr int32_t minimumLength = 1;

// Characters that end a number in HEX, Decimal and Binary without adding anything.
bool isSeparator(QChar character)
{
    return character.isSpace() || QStringLiteral(",;:.-_").contains(character);
}

} // namespace

EditSequenceModel::EditSequenceModel()
{
    modShortcutManagement::shortcutsFromString(QString(), m_shortcuts);
}

// --- Configuration -----------------------------------------------------------------------------

void EditSequenceModel::setEditMode(int32_t representation)
{
    if (!SequenceRepresentation::isValid(representation))
        return;
    // Digits typed so far belong to the old representation. Without this, a "4" begun in HEX could
    // be continued by "1" in Decimal and become 41.
    finishEntry();
    m_editMode = representation;
}

void EditSequenceModel::setSpecialCharactersAllowed(const QString &text)
{
    m_allowedText = text;
    // A leading "R" is a flag, not a symbol. It is cut off, so isAllowedSpecial() searches only
    // the symbols, while m_allowedText keeps the text as given.
    m_receiveSide = text.startsWith(QLatin1Char('R'));
    m_allowed = m_receiveSide ? text.mid(1) : text;
}

void EditSequenceModel::setMaxSequenceLength(int32_t maximum)
{
    m_maxLength = std::max(maximum, minimumLength);
}

// A sequence already above the maximum sets its own limit. With a maximum of 10 and 12 elements
// the limit is 12: replacing one selected element by one byte passes, inserting another is
// refused. After a deletion to 11 the limit is 11.
int32_t EditSequenceModel::lengthLimit() const
{
    return std::max(m_maxLength, size());
}

void EditSequenceModel::setShortcuts(const QString &text)
{
    modShortcutManagement::shortcutsFromString(text, m_shortcuts);
}

void EditSequenceModel::setElements(std::span<const SequenceElement> elements)
{
    // Without an end marker find() returns the end of the span, and the whole span is taken.
    const auto end = std::find(elements.begin(), elements.end(), sequenceEndMarker);
    m_elements.assign(elements.begin(), end);
    m_caret = m_anchor = size();
    // m_open may still be an index into the replaced elements, so it has to be dropped.
    finishEntry();
    m_undo.clear();
    m_redo.clear();
    changed();
}

// --- Groups: a special character and the operands that follow it -------------------------------

int32_t EditSequenceModel::groupEnd(int32_t start) const
{
    if (start >= size())
        return start;
    const int32_t operands = SpecialCharacter::operandCount(m_elements[std::size_t(start)]);
    // A group may be cut off by the end of the sequence: a special character at 3 with two
    // operands ends at 6, or at 5 if there are only five elements.
    return std::min(size(), start + 1 + operands);
}

// Walks from the front because an operand's own value does not show that it is one. With a byte at
// 0, a special character with two operands at 1 and a byte at 4, index 3 gives 1 and index 4 gives
// 4. An index at or past the end comes back unchanged.
int32_t EditSequenceModel::groupStart(int32_t index) const
{
    for (int32_t start = 0; start < size();) {
        const int32_t end = groupEnd(start);
        if (index < end)
            return start;
        start = end;
    }
    return index;
}

// Gives -1 for a byte, for the special character itself and for the position behind the last
// element.
int32_t EditSequenceModel::operandOwner(int32_t index) const
{
    const int32_t start = groupStart(index);
    return start != index && index < size() ? start : -1;
}

int32_t EditSequenceModel::snapToGroup(int32_t position) const
{
    position = std::clamp(position, 0, size());
    if (position == size() || operandOwner(position) < 0)
        return position;
    // Inside a group a selection grows over the whole group, away from its anchor.
    const int32_t start = groupStart(position);
    // With a group from 1 up to 4 and the caret sent to 2, an anchor at 0 gives 4 and an anchor at
    // 5 gives 1. Equal positions give the start.
    return position > m_anchor ? groupEnd(start) : start;
}

// --- Caret and selection -----------------------------------------------------------------------

void EditSequenceModel::moveCaret(int32_t position, bool select)
{
    finishEntry();
    // The anchor is settled before snapToGroup() reads it. Without selecting, it equals the
    // target, so a position inside a group snaps to the group's start.
    if (!select)
        m_anchor = std::clamp(position, 0, size());
    else if (operandOwner(m_anchor) >= 0)
        m_anchor = groupStart(m_anchor);
    m_caret = snapToGroup(position);
    if (!select)
        m_anchor = m_caret;
}

// Lets the caret stand directly in front of an operand, so the next byte replaces it. Anything
// else falls back to moveCaret(), which clamps and snaps.
void EditSequenceModel::placeAtElement(int32_t index, bool select)
{
    if (select || index < 0 || index >= size() || operandOwner(index) < 0) {
        moveCaret(index, select);
        return;
    }
    finishEntry();
    m_caret = m_anchor = index;
}

void EditSequenceModel::moveLeft(bool select)
{
    // While operands are filled, Left goes to the special character itself: with a group from 1 up
    // to 4 and the caret at 3, from is 2 and groupStart(1) is 1.
    const int32_t from = fillingOperand() ? groupStart(m_caret) + 1 : m_caret;
    moveCaret(from > 0 ? groupStart(from - 1) : 0, select);
}

void EditSequenceModel::moveRight(bool select)
{
    const int32_t start = fillingOperand() ? groupStart(m_caret) : m_caret;
    moveCaret(groupEnd(start), select);
}

void EditSequenceModel::selectAll()
{
    finishEntry();
    m_anchor = 0;
    m_caret = size();
}

void EditSequenceModel::finishEntry()
{
    closeNumber();
    m_escapePending = false;
}

// The element already holds the value of the digits typed, so only the entry state is cleared.
void EditSequenceModel::closeNumber()
{
    m_open = -1;
    m_openDigits.clear();
}

// --- Entry -------------------------------------------------------------------------------------

void EditSequenceModel::typeCharacter(QChar character)
{
    if (m_editMode == SequenceRepresentation::ASCII) {
        if (m_escapePending)
            typeEscaped(character);
        else if (character == QLatin1Char('\\'))
            m_escapePending = true;
        else
            typeAsciiCharacter(character);
        return;
    }
    // A digit of the representation reads as a number of its own.
    const int16_t digit = Common_Function::readCharacterValue(QString(character), m_editMode);
    // Digits are tried before separators and symbols, so a character valid as a digit in this mode
    // is not read as anything else.
    if (digit >= 0)
        typeDigit(digit);
    else if (isSeparator(character))
        typeSeparator();
    else if (isAllowedSpecial(character))
        typeSpecial(static_cast<SequenceElement>(-character.unicode()));
    else
        refuse();
}

void EditSequenceModel::typeDigit(int32_t digit)
{
    const QChar digitCharacter = QStringLiteral("0123456789ABCDEF").at(digit);
    // The first digit creates the element or overwrites the operand at once, and later digits
    // rewrite that element. In HEX "4" stores 4, then "1" makes it 41h and closes it at two
    // digits.
    if (m_open < 0) {
        if (fillingOperand() && !hasSelection())
            replaceOperand(static_cast<SequenceElement>(digit), true);
        else if (!insertGroup({ static_cast<SequenceElement>(digit) }, true))
            return;
        m_openDigits = digitCharacter;
        return;
    }
    const QString digits = m_openDigits + digitCharacter;
    const int16_t value = Common_Function::readCharacterValue(digits, m_editMode);
    // The number stays open with its old value: in Decimal, "9" after "25" is refused and 25
    // stands.
    if (value < 0) {
        refuse();
        return;
    }
    m_elements[std::size_t(m_open)] = value;
    m_openDigits = digits;
    changed();
    if (digits.size() >= Common_Function::digitsPerCharacter(m_editMode))
        closeNumber();
}

void EditSequenceModel::typeSeparator()
{
    closeNumber();
}

void EditSequenceModel::typeSpecial(SequenceElement special)
{
    finishEntry();
    // A special character never becomes an operand: it goes behind the group being filled.
    if (fillingOperand() && !hasSelection())
        m_caret = m_anchor = groupEnd(groupStart(m_caret));
    // The operands start as zeros, and insertGroup() leaves the caret in front of the first.
    std::vector<SequenceElement> group(std::size_t(1 + SpecialCharacter::operandCount(special)), 0);
    group.front() = special;
    insertGroup(std::move(group), false);
}

void EditSequenceModel::typeAsciiCharacter(QChar character)
{
    // Control characters are refused here; they come in through a shortcut or an escape.
    const int code = character.unicode() < 32 ? -1 : AnsiCodePage::code(character.unicode());
    if (code < 0) {
        refuse();
        return;
    }
    insertByte(static_cast<int16_t>(code));
}

void EditSequenceModel::typeEscaped(QChar character)
{
    // An allowed symbol takes precedence over an equal editor letter. The accepting paths end the
    // escape through finishEntry().
    if (character == QLatin1Char('\\')) {
        insertByte('\\');
        return;
    }
    if (isAllowedSpecial(character)) {
        typeSpecial(static_cast<SequenceElement>(-character.unicode()));
        return;
    }
    const int16_t code = editorLetterCode(character);
    if (code < 0) {
        refuse(); // the escape keeps waiting for a letter or symbol it knows
        return;
    }
    insertByte(code);
}

void EditSequenceModel::insertByte(int16_t code)
{
    finishEntry();
    if (fillingOperand() && !hasSelection())
        replaceOperand(code, false);
    else
        insertGroup({ code }, false);
}

int16_t EditSequenceModel::editorLetterCode(QChar letter) const
{
    for (int16_t code = 0; code < 32; ++code) {
        if (m_shortcuts[std::size_t(code)].editorCharacter == QString(letter))
            return code;
    }
    return -1;
}

// The symbol's code is negated to form the element, so "?" (63) is looked up as -63. Data-only
// mode overrides the list of allowed symbols.
bool EditSequenceModel::isAllowedSpecial(QChar symbol) const
{
    return !m_dataOnly && m_allowed.contains(symbol)
        && SpecialCharacter::isSpecial(static_cast<SequenceElement>(-symbol.unicode()));
}

bool EditSequenceModel::insertGroup(std::vector<SequenceElement> group, bool openNumber)
{
    const int32_t begin = selectionStart();
    // Selected elements are about to be replaced and do not count: 10 elements with 3 selected
    // keep 7. The check precedes remember(), so a refused insertion changes nothing.
    const int32_t kept = size() - (selectionEnd() - begin);
    if (kept + static_cast<int32_t>(group.size()) > lengthLimit()) {
        refuse();
        return false;
    }
    remember();
    m_elements.erase(m_elements.begin() + begin, m_elements.begin() + selectionEnd());
    m_elements.insert(m_elements.begin() + begin, group.begin(), group.end());
    // After a special character with operands the caret waits in front of the first of them.
    m_caret = m_anchor = begin + 1;
    m_open = openNumber ? begin : -1;
    changed();
    return true;
}

// Overwriting leaves the length as it is, so no limit applies. The caret steps to the next
// operand, or behind the group after the last one.
void EditSequenceModel::replaceOperand(SequenceElement value, bool openNumber)
{
    remember();
    m_elements[std::size_t(m_caret)] = value;
    m_open = openNumber ? m_caret : -1;
    m_caret = m_anchor = m_caret + 1;
    changed();
}

void EditSequenceModel::backspace()
{
    if (m_escapePending) {
        m_escapePending = false;
        return;
    }
    // With two or more digits only the last goes: "12" becomes "1" and the number stays open.
    // There is no remember() here, as in typeDigit(), because the number counts as one change.
    if (m_open >= 0 && m_openDigits.size() > 1) {
        m_openDigits.chop(1);
        m_elements[std::size_t(m_open)] = Common_Function::readCharacterValue(m_openDigits, m_editMode);
        changed();
        return;
    }
    if (m_open >= 0 && operandOwner(m_open) >= 0) {
        // The operand's only digit: it is back to its placeholder, ready to be typed again.
        m_elements[std::size_t(m_open)] = 0;
        m_caret = m_anchor = m_open;
        closeNumber();
        changed();
        return;
    }
    // A plain number with a single digit also gets here, and the caret right behind it makes the
    // last branch remove the whole element.
    closeNumber();
    if (hasSelection())
        removeRange(selectionStart(), selectionEnd());
    else if (fillingOperand())
        removeRange(groupStart(m_caret), groupEnd(groupStart(m_caret)));
    else if (m_caret > 0)
        removeRange(groupStart(m_caret - 1), m_caret);
}

void EditSequenceModel::deleteForward()
{
    finishEntry();
    if (hasSelection())
        removeRange(selectionStart(), selectionEnd());
    else if (fillingOperand())
        removeRange(groupStart(m_caret), groupEnd(groupStart(m_caret)));
    else if (m_caret < size())
        removeRange(m_caret, groupEnd(m_caret));
}

// The end is exclusive. Callers pass group boundaries, so no operand is left without its special
// character.
void EditSequenceModel::removeRange(int32_t begin, int32_t end)
{
    remember();
    m_elements.erase(m_elements.begin() + begin, m_elements.begin() + end);
    m_caret = m_anchor = begin;
    changed();
}

// Only beeps; an open number or a waiting backslash stays as the caller left it.
void EditSequenceModel::refuse()
{
    Beeper::current().beep();
}
