// The control's own clipboard and its undo history.

#include "editors/EditSequenceModel.h"

#include "sequence/ClSequence.h"
#include "sequence/ClipboardFunctions.h"

#include <algorithm>

namespace {

// Every step keeps a whole copy of the elements, so the history is bounded: the 201st remembered
// edit drops the oldest.
constexpr std::size_t undoDepth = 200;

ClSequence sequenceOf(std::span<const SequenceElement> elements)
{
    ClSequence sequence;
    for (const SequenceElement e : elements)
        sequence.appendCharacter(e);
    return sequence;
}

std::vector<SequenceElement> elementsOf(const ClSequence &sequence)
{
    std::vector<SequenceElement> elements;
    for (int32_t i = 0; i < sequence.size(); ++i)
        elements.push_back(sequence.getCharacter(i));
    return elements;
}

} // namespace

void EditSequenceModel::copy()
{
    // A number still being typed is closed first, so the copied range holds finished elements.
    finishEntry();
    if (!hasSelection())
        return;
    // The elements are stored before the text because the text is made from them. paste() later
    // compares that text to decide whether these elements may stand in for it.
    m_clipboardElements.assign(m_elements.begin() + selectionStart(), m_elements.begin() + selectionEnd());
    m_clipboardText = sequenceOf(m_clipboardElements).getClipboardText(m_editMode);
    Common_Function::clipboardClear();
    Common_Function::clipboardSetText(m_clipboardText, Common_Function::clipboardFormatText);
}

void EditSequenceModel::cut()
{
    // The selection is tested again after copy(), which ends any open entry first. Without a
    // selection neither the clipboard nor the content changes.
    copy();
    if (hasSelection())
        removeRange(selectionStart(), selectionEnd());
}

void EditSequenceModel::paste()
{
    finishEntry();
    const QString text = Common_Function::clipboardGetText(Common_Function::clipboardFormatText);
    ClSequence pasted;
    // The text this control copied brings back its elements, special characters included.
    if (!text.isEmpty() && text == m_clipboardText)
        pasted = sequenceOf(m_clipboardElements);
    else
        pasted.parseText(m_editMode, text, lengthLimit());
    // Both sources pass the filter, since the control's own elements may hold special characters
    // that are not allowed now.
    pasted.filterSpecialCharacters(m_dataOnly ? QString() : m_allowed);

    // Inserting in front of an operand would split its group, so the caret goes behind the group:
    // with a special character at 3 and its one operand at 4, a caret at 4 moves to 5.
    if (fillingOperand() && !hasSelection())
        m_caret = m_anchor = groupEnd(groupStart(m_caret));
    // A selection is replaced, so its places count as free: limit 10, size 9 and 3 selected leave
    // room for 10 - (9 - 3) = 4.
    const int32_t room = lengthLimit() - (size() - (selectionEnd() - selectionStart()));
    std::vector<SequenceElement> elements = elementsOf(pasted);
    if (static_cast<int32_t>(elements.size()) > room) {
        // Cut where a group ends, so no special character loses its operands.
        int32_t fits = 0;
        // Advances by whole groups. With room 3 and two bytes followed by a special character with
        // one operand, fits goes 1, 2, and the next end, 4, is too far, so two elements stay.
        while (fits < pasted.size()) {
            const int32_t next = std::min(
                pasted.size(), fits + 1 + SpecialCharacter::operandCount(elements[std::size_t(fits)]));
            if (next > room)
                break;
            fits = next;
        }
        elements.resize(std::size_t(fits));
        refuse();
    }
    // Left before remember(), so a paste that brings nothing adds no undo step and keeps the redo
    // steps.
    if (elements.empty()) {
        refuse();
        return;
    }
    remember();
    const int32_t begin = selectionStart();
    m_elements.erase(m_elements.begin() + begin, m_elements.begin() + selectionEnd());
    m_elements.insert(m_elements.begin() + begin, elements.begin(), elements.end());
    m_caret = m_anchor = begin + static_cast<int32_t>(elements.size());
    changed();
}

void EditSequenceModel::setClipboard(const QString &text, std::span<const SequenceElement> elements)
{
    m_clipboardText = text;
    // Entries from the first end marker on are dropped; without a marker all are taken.
    m_clipboardElements.assign(
        elements.begin(), std::find(elements.begin(), elements.end(), sequenceEndMarker));
}

void EditSequenceModel::remember()
{
    // Must run before the elements change, as it saves their present state. A new edit also ends
    // the redo steps, which belong to a content that is no longer there.
    m_undo.push_back({ m_elements, m_caret });
    if (m_undo.size() > undoDepth)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
}

void EditSequenceModel::restore(Snapshot &snapshot)
{
    // The elements are moved out, so the snapshot is used up and the caller has to drop it. They
    // go in before the caret, because size() in the clamp reads them.
    m_elements = std::move(snapshot.elements);
    m_caret = m_anchor = std::clamp(snapshot.caret, 0, size());
    changed();
}

void EditSequenceModel::undo()
{
    stepThroughHistory(m_undo, m_redo);
}

void EditSequenceModel::redo()
{
    stepThroughHistory(m_redo, m_undo);
}

void EditSequenceModel::stepThroughHistory(std::vector<Snapshot> &from, std::vector<Snapshot> &to)
{
    finishEntry();
    if (from.empty()) {
        refuse();
        return;
    }
    // The present is saved before restore() overwrites it, and the entry is popped only afterwards
    // because restore() works on a reference to it. remember() would not do here: it empties
    // m_redo.
    to.push_back({ m_elements, m_caret });
    restore(from.back());
    from.pop_back();
}
