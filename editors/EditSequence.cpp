/*
 * Shows the model's elements as wrapped rows of tokens and turns keys, mouse actions and menu
 * choices into calls on that model. Such calls go through edit(), which runs the operation, lays
 * out the tokens again, scrolls to the caret, repaints and then emits signals for what differs.
 * layoutTokens() fills m_tokens and m_items, which hit testing, the caret and painting read, so it
 * has to run again after the elements, the edit mode, the font or the viewport size change. The
 * rectangles in m_items are content coordinates: the scroll value is added to mouse points and
 * subtracted when painting.
 */
#include "editors/EditSequence.h"

#include "platform/widgets/VirtualKey.h"
#include "sequence/modShortcutManagement.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

using Role = EditSequenceModel::Role;

// Also the x where a row starts; layoutTokens() compares against it to tell whether a row is still
// empty.
constexpr int margin = 4;
constexpr int valueEntryStyle = 1;

QFont editorFont(int32_t style)
{
    QFont font(QStringLiteral("Consolas"));
    // If the named family is not installed, the hint makes Qt look for another monospaced one, so
    // the fixed-width numbers still line up.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(style == valueEntryStyle ? 12 : 10);
    return font;
}

enum class Command { none, copy, cut, paste, undo, redo, selectAll };

// The clipboard and undo keys, the same on every desktop.
Command commandOf(VirtualKeyPress press)
{
    constexpr int16_t shift = modShortcutManagement::modifierShift;
    constexpr int16_t ctrl = modShortcutManagement::modifierCtrl;
    constexpr int16_t insertKey = 45;
    constexpr int16_t deleteKey = 46;
    struct Binding
    {
        int16_t keyCode;
        int16_t modifiers;
        Command command;
    };
    // Letters can stand as character constants because the virtual-key code of a letter equals its
    // uppercase ASCII code.
    constexpr Binding bindings[] = {
        { 'C', ctrl, Command::copy },
        { insertKey, ctrl, Command::copy },
        { 'X', ctrl, Command::cut },
        { deleteKey, shift, Command::cut },
        { 'V', ctrl, Command::paste },
        { insertKey, shift, Command::paste },
        { 'Z', ctrl, Command::undo },
        { 'Y', ctrl, Command::redo },
        { 'Z', ctrl | shift, Command::redo },
        { 'A', ctrl, Command::selectAll },
    };
    // Modifiers must match exactly, not just be contained. Ctrl+Shift+Z therefore reaches the redo
    // row and not the undo row, whatever the order of the table.
    for (const Binding &binding : bindings) {
        if (binding.keyCode == press.keyCode && binding.modifiers == press.modifiers)
            return binding.command;
    }
    return Command::none;
}

// layoutTokens() measures these roles with bold metrics and paintEvent() draws them bold. Both ask
// here, so a token's text and its rectangle stay in step.
bool isSpecialRole(Role role)
{
    return role == Role::wildcard || role == Role::functionCharacter || role == Role::matchOperator;
}

} // namespace

EditSequence::EditSequence(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Tokens wrap at the viewport's width, so only the vertical bar is used.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    setFont(editorFont(m_editorStyle));
    buildMenu();
    // Needs the font set above. It gives m_rowHeight its first real value, which caretRect() uses
    // even when there are no tokens.
    layoutTokens();
}

// --- Members of the control ---------------------------------------------------------------------

void EditSequence::setSpecialCharactersAllowed(const QString &symbols)
{
    m_model.setSpecialCharactersAllowed(symbols);
}

void EditSequence::setMaxSequenceLength(int16_t maximum)
{
    m_model.setMaxSequenceLength(maximum);
}

// Works outside edit(), so it emits no signals. The layout comes after setFont() because token
// widths are measured with the widget's font.
void EditSequence::setEditorStyle(int32_t style)
{
    m_editorStyle = style;
    m_model.setDataOnly(style == valueEntryStyle);
    setFont(editorFont(style));
    layoutTokens();
}

// Goes through edit() because the representation changes the token texts and widths. The elements
// and the caret stay, so no signal results.
void EditSequence::setEditMode(int16_t representation)
{
    edit([&] { m_model.setEditMode(representation); });
}

// A repaint is enough: the colour mode does not decide which roles are bold, so no width changes.
void EditSequence::setCharacterColorMode(int16_t mode)
{
    m_colorMode = mode;
    viewport()->update();
}

void EditSequence::setSequence(std::span<const SequenceElement> elements)
{
    edit([&] { m_model.setElements(elements); });
}

void EditSequence::getSequence(std::vector<SequenceElement> &elements) const
{
    elements = m_model.elements();
    // The model stores its elements without the end marker, since setElements() cuts there, so it
    // is added back for callers.
    elements.push_back(sequenceEndMarker);
}

ClSequence EditSequence::sequence() const
{
    std::vector<SequenceElement> elements;
    getSequence(elements);
    ClSequence result;
    result.setSequence(elements);
    return result;
}

void EditSequence::clearSequence()
{
    edit([&] { m_model.clear(); });
}

void EditSequence::setShortcuts(const QString &text)
{
    m_model.setShortcuts(text);
}

void EditSequence::setClipboard(QString &text, std::span<const SequenceElement> elements)
{
    m_model.setClipboard(text, elements);
}

void EditSequence::getClipboard(QString &text, std::vector<SequenceElement> &elements)
{
    text = m_model.clipboardText();
    elements = m_model.clipboardElements();
    elements.push_back(sequenceEndMarker);
}

// Without a position only the focus moves. A position out of range is clamped by the model, and
// one inside a special character's operands lands in front of that special character.
void EditSequence::focusEditor(std::optional<int32_t> position)
{
    setFocus(Qt::OtherFocusReason);
    if (position)
        edit([&] { m_model.moveCaret(*position, false); });
}

// Revision and caret are read first so the result can be compared with them: Left emits only
// cursorMoved, while a typed byte emits both signals. The layout must precede
// ensureCaretVisible(), which reads the new rectangles and scroll range. The signals come last, so
// a slot that queries the control meets an up-to-date layout.
template <class Operation> void EditSequence::edit(Operation operation)
{
    const uint64_t revision = m_model.revision();
    const int32_t caret = m_model.caret();
    operation();
    layoutTokens();
    ensureCaretVisible();
    viewport()->update();
    if (m_model.revision() != revision)
        emit sequenceChanged();
    if (m_model.revision() != revision || m_model.caret() != caret)
        emit cursorMoved(m_model.caret());
}

// --- Keys ---------------------------------------------------------------------------------------

bool EditSequence::event(QEvent *event)
{
    // Keys this control uses are not taken away by the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isOwnKey(*key)) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which then
            // arrives in keyPressEvent().
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Claims the command table and the control-character shortcuts only. Arrow keys, plain Delete and
// printable characters are not claimed, so a window shortcut on one of them takes precedence.
bool EditSequence::isOwnKey(QKeyEvent &event) const
{
    const VirtualKeyPress press = virtualKeyFromEvent(event);
    return commandOf(press) != Command::none
        || modShortcutManagement::findShortcutCharacter(m_model.shortcuts(), press.keyCode, press.modifiers)
        >= 0;
}

void EditSequence::keyPressEvent(QKeyEvent *event)
{
    const VirtualKeyPress press = virtualKeyFromEvent(*event);
    const int16_t shortcut
        = modShortcutManagement::findShortcutCharacter(m_model.shortcuts(), press.keyCode, press.modifiers);
    // Looked up before the command keys, so a character shortcut set to a combination such as
    // Ctrl+C wins over copying. Zero is a valid character code; only a negative result means no
    // match.
    if (shortcut >= 0) {
        edit([&] { m_model.insertByte(shortcut); });
        return;
    }
    if (handleCommandKey(*event))
        return;
    const QString text = event->text();
    // Enter, Backspace and Escape can carry control characters as their text; the isPrint test
    // keeps those from being typed.
    const bool typed
        = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    if (typed && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // One key event may carry several characters. Typing them in a single edit() gives one
        // layout and at most one sequenceChanged.
        edit([&] {
            for (const QChar character : text)
                m_model.typeCharacter(character);
        });
        return;
    }
    // Enter, Escape, Tab and the rest belong to the window.
    event->ignore();
}

// Returns whether the key was used; on false keyPressEvent() goes on to try it as typed text.
bool EditSequence::handleCommandKey(QKeyEvent &event)
{
    const bool select = event.modifiers() & Qt::ShiftModifier;
    const auto run = [this](auto operation) {
        edit(operation);
        return true;
    };
    switch (commandOf(virtualKeyFromEvent(event))) {
    case Command::copy:
        return run([&] { m_model.copy(); });
    case Command::cut:
        return run([&] { m_model.cut(); });
    case Command::paste:
        return run([&] { m_model.paste(); });
    case Command::undo:
        return run([&] { m_model.undo(); });
    case Command::redo:
        return run([&] { m_model.redo(); });
    case Command::selectAll:
        return run([&] { m_model.selectAll(); });
    case Command::none:
        break;
    }
    // Reached only when no command matched, so Shift+Delete has already cut and what arrives here
    // as Delete removes forward.
    switch (event.key()) {
    case Qt::Key_Left:
        return run([&] { m_model.moveLeft(select); });
    case Qt::Key_Right:
        return run([&] { m_model.moveRight(select); });
    case Qt::Key_Home:
        return run([&] { m_model.moveCaret(0, select); });
    case Qt::Key_End:
        return run([&] { m_model.moveCaret(m_model.size(), select); });
    case Qt::Key_Backspace:
        return run([&] { m_model.backspace(); });
    case Qt::Key_Delete:
        return run([&] { m_model.deleteForward(); });
    case Qt::Key_Escape:
        // Escape is used only while a backslash waits. Otherwise false lets it travel on to the
        // window, as its text is not printable.
        if (!m_model.escapePending())
            return false;
        return run([&] { m_model.finishEntry(); });
    default:
        return false;
    }
}

// --- Mouse and focus ----------------------------------------------------------------------------

void EditSequence::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    int32_t hit = -1;
    const int32_t boundary = boundaryAt(event->position().toPoint(), hit);
    const bool select = event->modifiers() & Qt::ShiftModifier;
    // An operand needs placeAtElement(), because moveCaret() would snap the caret back to the
    // start of the group. With Shift the click extends the selection, which covers whole groups,
    // so it takes the moveCaret() path.
    const bool onOperand = hit >= 0 && m_model.operandOwner(hit) >= 0;
    edit([&] {
        if (onOperand && !select)
            m_model.placeAtElement(hit, false);
        else
            m_model.moveCaret(boundary, select);
    });
}

void EditSequence::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    int32_t hit = -1;
    const int32_t boundary = boundaryAt(event->position().toPoint(), hit);
    // The anchor stays where the press put it, as select is true. Skipping an unchanged boundary
    // spares a new layout for each small movement within a token.
    if (boundary != m_model.caret())
        edit([&] { m_model.moveCaret(boundary, true); });
}

void EditSequence::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void EditSequence::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A popup (the context menu) keeps the entry going.
    if (event->reason() != Qt::PopupFocusReason) {
        // Closes a number being typed and drops a waiting backslash before focusLost goes out, so
        // listeners find the entry finished.
        edit([&] { m_model.finishEntry(); });
        emit focusLost();
    }
    viewport()->update();
}

void EditSequence::contextMenuEvent(QContextMenuEvent *event)
{
    const bool selection = m_model.hasSelection();
    // Actions are recognised by object name, so these strings must match the ones given in
    // buildMenu(). Paste and Select All are not touched and stay enabled.
    for (QAction *action : m_menu->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("mnuEditSeqCut") || name == QLatin1String("mnuEditSeqCopy")
            || name == QLatin1String("mnuEditSeqDelete"))
            action->setEnabled(selection);
        else if (name == QLatin1String("mnuEditSeqUndo"))
            action->setEnabled(m_model.canUndo());
        else if (name == QLatin1String("mnuEditSeqRedo"))
            action->setEnabled(m_model.canRedo());
    }
    // popup() returns at once; the chosen action runs later through its triggered signal.
    m_menu->popup(event->globalPos());
}

void EditSequence::buildMenu()
{
    m_menu = new QMenu(this);
    const auto add = [this](const char *name, const QString &text, auto operation) {
        QAction *action = m_menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        // The operation is captured by value because add() has long returned when the action
        // fires. The inner lambda may capture by reference, since edit() runs it before returning.
        connect(action, &QAction::triggered, this, [this, operation] { edit([&] { operation(m_model); }); });
    };
    add("mnuEditSeqUndo", QStringLiteral("Undo"), [](EditSequenceModel &m) { m.undo(); });
    add("mnuEditSeqRedo", QStringLiteral("Redo"), [](EditSequenceModel &m) { m.redo(); });
    m_menu->addSeparator();
    add("mnuEditSeqCut", QStringLiteral("Cut"), [](EditSequenceModel &m) { m.cut(); });
    add("mnuEditSeqCopy", QStringLiteral("Copy"), [](EditSequenceModel &m) { m.copy(); });
    add("mnuEditSeqPaste", QStringLiteral("Paste"), [](EditSequenceModel &m) { m.paste(); });
    add("mnuEditSeqDelete", QStringLiteral("Delete"), [](EditSequenceModel &m) { m.deleteForward(); });
    m_menu->addSeparator();
    add("mnuEditSeqSelectAll", QStringLiteral("Select All"), [](EditSequenceModel &m) { m.selectAll(); });
}

// --- Layout and painting ------------------------------------------------------------------------

void EditSequence::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The width decides where rows wrap, and the height sets the page step and the scroll range.
    layoutTokens();
}

QSize EditSequence::sizeHint() const
{
    return { 300, 4 * fontMetrics().height() };
}

void EditSequence::layoutTokens()
{
    m_tokens = m_model.tokens();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plain(font());
    const QFontMetrics boldMetrics(bold);
    // ASCII tokens almost touch so that they read as text; numbers are set apart by the width of a
    // blank.
    const int gap
        = m_model.editMode() == SequenceRepresentation::ASCII ? 1 : plain.horizontalAdvance(QLatin1Char(' '));
    m_rowHeight = plain.height() + 4;
    // Keeps the right edge beyond the start of a row even when the viewport is narrower than its
    // margins.
    const int right = std::max(viewport()->width() - margin, margin + 1);

    m_items.clear();
    int x = margin;
    int y = margin;
    const auto place = [&](int32_t element, int width) {
        // With a viewport 100 wide, right is 96: a token 20 wide at x = 80 would end at 100 and
        // moves to the next row. The test x > margin lets a token wider than the viewport stay on
        // an empty row instead of leaving that row blank.
        if (x + width > right && x > margin) {
            x = margin;
            y += m_rowHeight;
        }
        m_items.push_back({ element, QRect(x, y, width, m_rowHeight) });
        x += width + gap;
    };
    const int32_t count = static_cast<int32_t>(m_tokens.size());
    // Runs one step past the last token so that a pending backslash is also placed when the caret
    // stands behind all elements.
    for (int32_t i = 0; i <= count; ++i) {
        if (m_model.escapePending() && i == m_model.caret())
            place(-1, plain.horizontalAdvance(QLatin1Char('\\')));
        if (i == count)
            break;
        const EditSequenceModel::Token &token = m_tokens[std::size_t(i)];
        const QFontMetrics &metrics = isSpecialRole(token.role) ? boldMetrics : plain;
        // Narrow texts still get the width of a "0", which leaves something to see and to click.
        place(i, std::max(metrics.horizontalAdvance(token.text), plain.horizontalAdvance(QLatin1Char('0'))));
    }
    // Here y is the top of the last row. Three rows of 20 start at 4, 24 and 44, giving 44 + 20 +
    // 4 = 68; a viewport 50 high then scrolls from 0 to 18.
    m_contentHeight = y + m_rowHeight + margin;
    verticalScrollBar()->setPageStep(viewport()->height());
    // Stands last because a new range can show or hide the bar, which resizes the viewport and
    // lays out again from resizeEvent().
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
}

// Returns the caret position nearest the point and sets elementHit to the token under it, or -1 in
// a gap or outside. The items are visited in element order, so boundary grows as rows and tokens
// are passed.
int32_t EditSequence::boundaryAt(QPoint point, int32_t &elementHit) const
{
    const QPoint content = point + QPoint(0, verticalScrollBar()->value());
    elementHit = -1;
    int32_t boundary = 0;
    for (const Item &item : m_items) {
        // Skips the pending backslash, which is no element, and tokens in rows below the point. A
        // point above the first row thus yields 0.
        if (item.element < 0 || content.y() < item.rect.top())
            continue;
        // QRect::bottom() is the last pixel inside, so a row from 4 with height 20 has bottom 23
        // and ends at 24.
        if (content.y() >= item.rect.bottom() + 1) {
            boundary = item.element + 1; // behind every item of rows above
            continue;
        }
        if (item.rect.contains(content))
            elementHit = item.element;
        // The left half of token 2 gives boundary 2, the right half gives 3.
        if (content.x() < item.rect.center().x())
            return item.element;
        boundary = item.element + 1;
    }
    // Right of a row's last token this is the index of the next row's first element.
    return boundary;
}

QRect EditSequence::caretRect() const
{
    const int32_t caret = m_model.caret();
    // The caret is drawn at the left edge of the token it precedes. A pending backslash is placed
    // before that token, so the caret appears after it.
    for (const Item &item : m_items) {
        if (item.element == caret)
            return QRect(item.rect.left() - 1, item.rect.top(), 2, item.rect.height());
    }
    if (m_items.empty())
        return QRect(margin, margin, 2, m_rowHeight);
    // No token follows the caret, so it goes behind the last item, which may be the pending
    // backslash.
    const QRect last = m_items.back().rect;
    return QRect(last.right() + 1, last.top(), 2, last.height());
}

// Scrolls no further than needed. A caret bottom of 63 in a viewport 50 high moves the bar from 0
// to 13. The bar clamps values to its range, so layoutTokens() must have set that range before.
void EditSequence::ensureCaretVisible()
{
    const QRect caret = caretRect();
    QScrollBar *bar = verticalScrollBar();
    if (caret.top() < bar->value())
        bar->setValue(caret.top());
    else if (caret.bottom() > bar->value() + viewport()->height())
        bar->setValue(caret.bottom() - viewport()->height());
}

QColor EditSequence::colorOf(Role role) const
{
    const QColor text = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    // A disabled control drops the role colours too, so that it looks disabled as a whole.
    if (m_colorMode != 0 || !isEnabled())
        return text;
    switch (role) {
    case Role::wildcard:
        return QColor(0, 0, 220);
    case Role::functionCharacter:
        return QColor(200, 0, 0);
    case Role::matchOperator:
        return QColor(150, 0, 150);
    case Role::operand:
        return QColor(150, 80, 0);
    case Role::controlCharacter:
        return QColor(0, 128, 128);
    case Role::data:
        break;
    }
    return text;
}

void EditSequence::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // Shifts the origin so that the content rectangles can be used unchanged.
    painter.translate(0, -verticalScrollBar()->value());
    QFont bold = font();
    bold.setBold(true);
    QFont open = font();
    open.setUnderline(true);
    const int32_t selectionStart = m_model.selectionStart();
    const int32_t selectionEnd = m_model.selectionEnd();
    for (const Item &item : m_items) {
        // Must come before the token lookup, since -1 is no index into m_tokens.
        if (item.element < 0) {
            painter.setFont(font());
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.drawText(item.rect, Qt::AlignCenter, QStringLiteral("\\"));
            continue;
        }
        const EditSequenceModel::Token &token = m_tokens[std::size_t(item.element)];
        // The end is exclusive: a selection from 1 to 3 highlights elements 1 and 2.
        const bool selected = item.element >= selectionStart && item.element < selectionEnd;
        if (selected)
            painter.fillRect(item.rect, palette().color(QPalette::Highlight));
        // The underline of a number still being typed takes precedence over bold.
        painter.setFont(token.open ? open : isSpecialRole(token.role) ? bold : font());
        painter.setPen(selected ? palette().color(QPalette::HighlightedText) : colorOf(token.role));
        painter.drawText(item.rect, Qt::AlignCenter, token.text);
    }
    // Drawn after the tokens so that no highlight covers it.
    if (hasFocus())
        painter.fillRect(caretRect(), palette().color(QPalette::Text));
}
