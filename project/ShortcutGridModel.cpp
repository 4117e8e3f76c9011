/*
 * Maps the rows of a grid onto shortcut table entries and turns key presses into changes of
 * m_working, the copy that load() fills. beginCellEdit() records the cell, keyDown() decides what
 * a key means there, and assignShortcut() and assignEditorChar() make the change and keep
 * combinations and letters unique. Two states run side by side: m_editedRow and m_editedColumn say
 * where keys go, m_highlightRow says which row shows the prompt. A refresh ends only the prompt,
 * so a cell can still take keys after its prompt has gone.
 */
#include "project/ShortcutGridModel.h"

#include "platform/AnsiCodePage.h"
#include "platform/MessageBoxService.h"
#include "sequence/InternalError.h"

namespace {

using modShortcutManagement::ShortcutEntry;

constexpr int16_t keyBackspace = 8;
constexpr int16_t keyDelete = 46;
constexpr int16_t keyShift = 16;
constexpr int16_t keyCtrl = 17;
constexpr int16_t keyAlt = 18;
// F1: function keys and every key code above are no shortcut keys.
constexpr int16_t keyF1 = 112;

bool isLetterKey(int16_t keyCode)
{
    return keyCode >= 'A' && keyCode <= 'Z';
}

// Held modifiers rule out clearing, so Ctrl+Backspace can still become a shortcut in keyDown().
bool isClearKey(int16_t keyCode, int16_t modifiers)
{
    return (keyCode == keyDelete || keyCode == keyBackspace) && modifiers == 0;
}

QString keyName(int16_t keyCode)
{
    switch (keyCode) {
    case 8:
        return QStringLiteral("Backspace");
    case 13:
        return QStringLiteral("Enter");
    case 32:
        return QStringLiteral("Space");
    case 27:
        return QStringLiteral("Esc");
    default:
        // For letters and digits the key code equals the character code, so 65 gives "A".
        return QString(QChar(char16_t(uint16_t(keyCode))));
    }
}

QString twoHexDigits(int code)
{
    // Pads to two digits: 10 gives "0A", 255 gives "FF".
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// The header moves the first block down by one, so code 31 is row 32. The second block also skips
// the separator: 127 gives 34 and 255 gives 162. The codes 32 to 126 have no row.
int ShortcutGridModel::charCodeToRow(int code)
{
    if (code >= 0 && code <= 31)
        return code + 1;
    if (code >= 127 && code <= 255)
        return code - 93;
    Common_Function::raiseInternalError(Common_Function::indexRangeError,
        QStringLiteral("illegal CharInteger"), QStringLiteral("frmOptions"));
}

// The inverse of charCodeToRow(): row 1 gives 0, row 34 gives 127. Callers must test for a
// negative result before they index m_working with it.
int ShortcutGridModel::rowToCharCode(int row)
{
    if (row < 1 || row >= rowCount || row == separatorRow)
        return -1;
    return row < separatorRow ? row - 1 : row + 93;
}

QString ShortcutGridModel::shortcutText(const ShortcutEntry &entry)
{
    using namespace modShortcutManagement;
    // Relies on Shift being a lower bit than Ctrl and Alt: Shift alone, or the 0 of a cleared
    // entry, stays below modifierCtrl and gives no text.
    if (entry.shift < modifierCtrl)
        return {};
    QString text;
    if (entry.shift & modifierShift)
        text += QStringLiteral("Shift+");
    if (entry.shift & modifierCtrl)
        text += QStringLiteral("Ctrl+");
    if (entry.shift & modifierAlt)
        text += QStringLiteral("Alt+");
    return text + keyName(entry.keyCode);
}

int ShortcutGridModel::keyToEditorChar(int16_t keyCode, int16_t modifiers)
{
    using namespace modShortcutManagement;
    if ((modifiers & modifierCtrl) || !isLetterKey(keyCode))
        return -1;
    // Letter key codes are the upper-case characters, so 65 stays "A" with Shift and becomes 97,
    // "a", without.
    return (modifiers & modifierShift) ? keyCode : keyCode + ('a' - 'A');
}

void ShortcutGridModel::load(const modShortcutManagement::ShortcutTable &table)
{
    modShortcutManagement::copyShortcutTable(m_working, table);
    m_editedRow = m_editedColumn = -1;
    m_highlightRow = -1;
}

QString ShortcutGridModel::cellText(int row, int column) const
{
    const int code = rowToCharCode(row);
    if (code < 0)
        return {};
    // The prompt covers the stored value, which stays unchanged in m_working until a key is
    // accepted.
    if (row == m_highlightRow && column == m_editedColumn)
        return column == shortcutColumn ? QStringLiteral("Press new key combination...")
                                        : QStringLiteral("Char?");
    const ShortcutEntry &entry = m_working[code];
    // Only the codes below 32 show the entry's name and editor letter; from 127 on the cells show
    // the code-page character itself.
    const bool control = code < 32;
    switch (column) {
    case 0:
        return QString::number(code);
    case 1:
        return twoHexDigits(code);
    case 2:
        return control ? entry.name : QString(AnsiCodePage::character(uint8_t(code)));
    case tooltipColumn:
        return control ? entry.name + QStringLiteral(" (") + entry.description + QLatin1Char(')')
                       : QStringLiteral("ASCII code %1 (HEX %2)").arg(code).arg(twoHexDigits(code));
    case editorColumn:
        return control ? entry.editorCharacter : QString(AnsiCodePage::character(uint8_t(code)));
    case shortcutColumn:
        return shortcutText(entry);
    default:
        return {};
    }
}

bool ShortcutGridModel::cellHighlighted(int row, int column) const
{
    // The code test keeps row -1 from matching the -1 that m_highlightRow holds while nothing is
    // highlighted.
    return row == m_highlightRow && column == m_editedColumn && rowToCharCode(row) >= 0;
}

QString ShortcutGridModel::toolTip(int row, int column)
{
    if (rowToCharCode(row) < 0)
        return {};
    // Built once, on the first call, and never edited, so the tips do not follow changes in a
    // working copy. Its m_highlightRow stays -1, so cellText() cannot return a prompt here.
    static const ShortcutGridModel defaults = [] {
        ShortcutGridModel model;
        modShortcutManagement::shortcutsFromString(QString(), model.m_working);
        return model;
    }();
    QString text = defaults.cellText(row, tooltipColumn);
    if (column == editorColumn)
        text += row < separatorRow ? QStringLiteral(" - Double click to enter new editor character (A - z)")
                                   : QStringLiteral("- Editor character not to define");
    else if (column == shortcutColumn)
        text += QStringLiteral(" - Double click to enter new keyboard shortcut");
    return text;
}

bool ShortcutGridModel::beginCellEdit(int row, int column)
{
    // Comes before the checks, so even a refused click removes the old prompt. The edited cell is
    // not reset then, and an edit already going on keeps receiving keys.
    refresh();
    const int code = rowToCharCode(row);
    if ((column != editorColumn && column != shortcutColumn) || code < 0)
        return false;
    if (column == editorColumn && code >= 127) {
        MessageBoxRequest box;
        box.text
            = QStringLiteral("The editor character can only be set for control characters (ASCII code < 32)");
        box.icon = MsgBoxIcon::exclamation;
        box.title = QStringLiteral("Options");
        MessageBoxService::current().show(box);
        return false;
    }
    m_editedRow = row;
    m_editedColumn = column;
    m_highlightRow = row;
    return true;
}

bool ShortcutGridModel::keyDown(int16_t keyCode, int16_t modifiers)
{
    if (!editing())
        return false;
    const bool shortcutCell = m_editedColumn == shortcutColumn;
    if (shortcutCell && isClearKey(keyCode, modifiers)) {
        // Zero for key and modifiers means no shortcut. Without endEdit() the cell stays edited,
        // though its prompt goes with the refresh.
        assignShortcut(m_editedRow, 0, 0);
        return true;
    }
    // A key without a virtual-key code (0) makes no shortcut either.
    if (shortcutCell && keyCode > 0 && keyCode != keyShift && keyCode != keyCtrl && keyCode != keyAlt
        && modifiers >= modShortcutManagement::modifierCtrl && keyCode < keyF1) {
        // Ctrl or Alt pressed on its own never gets here, so the edit survives until the key that
        // completes the combination arrives.
        assignShortcut(m_editedRow, keyCode, modifiers);
        endEdit();
        return true;
    }
    if (m_editedColumn != editorColumn)
        return false;
    if (isClearKey(keyCode, modifiers)) {
        assignEditorChar(m_editedRow, QString(), true);
        endEdit();
        return true;
    }
    const int letter = keyToEditorChar(keyCode, modifiers);
    if (letter < 0)
        return false;
    // The typed letter is forced: whichever character had it before loses it.
    assignEditorChar(m_editedRow, QString(QChar(letter)), true);
    endEdit();
    return true;
}

void ShortcutGridModel::assignShortcut(int row, int16_t keyCode, int16_t modifiers)
{
    // Clearing has to come before the assignment below, or the loop would wipe the new entry as
    // well. If code 1 has Ctrl+A and code 2 now gets it, code 1 is left with 0 and 0. For a clear
    // (0, 0) the loop only matches entries that are already empty.
    for (ShortcutEntry &entry : m_working)
        if (entry.keyCode == keyCode && entry.shift == modifiers)
            entry.keyCode = entry.shift = 0;
    const int code = rowToCharCode(row);
    if (code >= 0) {
        m_working[code].keyCode = keyCode;
        m_working[code].shift = modifiers;
        if (code < 32 && m_working[code].editorCharacter.isEmpty() && isLetterKey(keyCode)) {
            // keyToEditorChar() cannot serve here, since it refuses keys with Ctrl. Ctrl+B
            // suggests "b", Ctrl+Shift+B suggests "B"; without force the suggestion is dropped
            // when another character has that letter.
            const int letter
                = (modifiers & modShortcutManagement::modifierShift) ? keyCode : keyCode + ('a' - 'A');
            assignEditorChar(row, QString(QChar(letter)), false);
        }
    }
    // Needed even after assignEditorChar(), which returns without a refresh when the letter is
    // taken.
    refresh();
}

void ShortcutGridModel::assignEditorChar(int row, const QString &letter, bool force)
{
    // The comparison respects case, so "a" and "A" can belong to different characters. Without
    // force the return comes at the first match, before anything has changed. An empty letter
    // needs force, or any entry without a letter would stop the call.
    for (ShortcutEntry &entry : m_working) {
        if (entry.editorCharacter != letter)
            continue;
        if (!force)
            return;
        entry.editorCharacter.clear();
    }
    const int code = rowToCharCode(row);
    if (code >= 0)
        m_working[code].editorCharacter = letter;
    refresh();
}
