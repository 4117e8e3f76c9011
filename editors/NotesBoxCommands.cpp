/*
 * Gives a text box a popup menu and command keys by watching the events of the box and its
 * viewport. A key press first refreshes the menu state, then is checked against the size limits,
 * then tried as a command, and last prepared for as typed text; returning false leaves the actual
 * typing or deleting to the box. Drops are measured the same way before the box sees them. The
 * menu's changing commands run through editing(), which asks the owner first and reports
 * afterwards. The object is a child of the box and holds the notes manager by reference, so the
 * manager must outlive its use here.
 */
#include "editors/NotesBoxCommands.h"

#include "editors/ClProjectNotesMgr.h"
#include "platform/StreamSafeText.h"
#include "platform/widgets/RtfTextDocument.h"
#include "project/ProjectNotesDocument.h"
#include "sequence/ClipboardFunctions.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace {

// The value none does not mean that the key is ignored: it goes on to the size check and to the
// handling of Delete and typed characters.
enum class NoteKey { none, cut, copy, selectAll, paste, defaultFont };

NoteKey noteKey(const QKeyEvent &key)
{
    // Each combination looks only at its own modifier; further ones do not matter.
    const bool ctrl = key.modifiers().testFlag(Qt::ControlModifier);
    const bool shift = key.modifiers().testFlag(Qt::ShiftModifier);
    switch (key.key()) {
    case Qt::Key_X:
        return ctrl ? NoteKey::cut : NoteKey::none;
    case Qt::Key_Delete:
        return shift ? NoteKey::cut : NoteKey::none;
    case Qt::Key_C:
        return ctrl ? NoteKey::copy : NoteKey::none;
    case Qt::Key_Insert:
        // Ctrl is looked at first, so Ctrl+Shift+Insert copies.
        return ctrl ? NoteKey::copy : (shift ? NoteKey::paste : NoteKey::none);
    case Qt::Key_A:
        return ctrl ? NoteKey::selectAll : NoteKey::none;
    case Qt::Key_V:
        return ctrl ? NoteKey::paste : NoteKey::none;
    case Qt::Key_D:
        return ctrl ? NoteKey::defaultFont : NoteKey::none;
    default:
        return NoteKey::none;
    }
}

// Tells whether the box will insert or remove text for the key by itself. Delete is not covered
// and has its own branch in the callers.
bool typesCharacter(const QKeyEvent &key)
{
    if (key.text().isEmpty() || key.modifiers().testFlag(Qt::ControlModifier))
        return false;
    // These keys carry control characters as their text, which isPrint() would turn down, so they
    // are named.
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
        return true;
    default:
        return key.text().at(0).isPrint();
    }
}

} // namespace

NotesBoxCommands::NotesBoxCommands(ClProjectNotesMgr &notesMgr, QTextEdit &box, Owner owner)
    : QObject(&box)
    , m_notesMgr(notesMgr)
    , m_box(box)
    , m_owner(std::move(owner))
{
    m_menu = new QMenu(&box);
    m_menu->setObjectName(QStringLiteral("mnuNotePopup"));
    // The result of NotepadCut() tells editing() whether there is a change to report. Copy and
    // Select All leave the text alone and therefore do not ask the owner.
    m_cut = addItem(QStringLiteral("mnuNotePopCut"), QStringLiteral("Cut"),
        [this] { editing([this] { return m_notesMgr.NotepadCut(); }); });
    m_copy = addItem(
        QStringLiteral("mnuNotePopCopy"), QStringLiteral("Copy"), [this] { m_notesMgr.NotepadCopy(); });
    m_paste = addItem(QStringLiteral("mnuNotePopPaste"), QStringLiteral("Paste"),
        [this] { editing([this] { return m_notesMgr.NotepadPaste(); }); });
    m_delete = addItem(QStringLiteral("mnuNotePopDelete"), QStringLiteral("Delete"),
        [this] { editing([this] { return m_notesMgr.NotepadDelete(); }); });
    m_menu->addSeparator();
    m_selectAll = addItem(QStringLiteral("mnuNotePopSelectAll"), QStringLiteral("Select All"),
        [this] { m_notesMgr.NotepadSelectAll(); });
    m_menu->addSeparator();
    addItem(QStringLiteral("mnuNotePopDefaultFont"), QStringLiteral("Default Font"), [this] {
        // SetDefaultFont() gives no result to go by, so the command counts as a change whenever it
        // was allowed to run.
        editing([this] {
            m_notesMgr.SetDefaultFont();
            return true;
        });
    });

    // With this policy the box emits a signal instead of opening its standard menu.
    box.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&box, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        // The items are brought up to date just before they show. A scroll area reports the
        // position in viewport coordinates, hence the viewport's mapping.
        updateNotePopupMenu();
        m_menu->popup(m_box.viewport()->mapToGlobal(position));
    });
    // Key events arrive at the box but mouse presses and drops at its viewport, so both need the
    // filter.
    box.installEventFilter(this);
    box.viewport()->installEventFilter(this);
    m_viewport = box.viewport();
}

QAction *NotesBoxCommands::addItem(const QString &name, const QString &text, std::function<void()> command)
{
    QAction *item = m_menu->addAction(text);
    item->setObjectName(name);
    // With this object as the context, the connection ends when the object goes.
    connect(item, &QAction::triggered, this, std::move(command));
    return item;
}

void NotesBoxCommands::updateNotePopupMenu()
{
    const bool hasText = !m_notesMgr.IsEmpty();
    const bool hasSelection = hasText && m_box.textCursor().hasSelection();
    m_cut->setEnabled(hasSelection && !locked());
    m_delete->setEnabled(hasSelection && !locked());
    m_copy->setEnabled(hasSelection);
    m_selectAll->setEnabled(hasText);
    using namespace Common_Function;
    // Either format is enough. Paste stays enabled in a locked box, where editing() asks the owner
    // when it is chosen.
    m_paste->setEnabled(clipboardHasText(clipboardFormatText) || clipboardHasText(clipboardFormatRtf));
}

bool NotesBoxCommands::locked() const
{
    // The callback may be missing, and the box then counts as not locked.
    return m_owner.locked && m_owner.locked();
}

void NotesBoxCommands::editing(const std::function<bool()> &command)
{
    // The order matters: a refusal by mayEdit() keeps the command from running, and edited() is
    // heard only when the command reports a change.
    if (m_owner.mayEdit() && command())
        m_owner.edited();
}

// Works out the size the text would have after the key, before the box handles it. eventFilter()
// calls it for typed characters and Delete, not for the command keys.
QString NotesBoxCommands::keyFault(const QKeyEvent &key) const
{
    const QTextCursor caret = m_box.textCursor();
    const QTextDocument &document = *m_box.document();
    const bool lineBreak = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const bool deletion = key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete;
    if (caret.hasSelection()) {
        // A key pressed over a selection replaces it, and the selection may span many paragraphs.
        // What the key brings is therefore put in a document of its own and measured as a
        // replacement; a deletion brings none.
        QTextDocument typed;
        if (lineBreak)
            typed.setPlainText(key.modifiers().testFlag(Qt::ShiftModifier) ? QString(QChar::LineSeparator)
                                                                           : QStringLiteral("\n"));
        else
            typed.setPlainText(key.text());
        return m_notesMgr.replacementFault(caret, deletion ? nullptr : &typed);
    }
    // At the caret a key changes one measure only, and the box's text is within the limits: that
    // measure alone is looked at, without going through the whole text.
    ProjectNotesDocument::TextSize size;
    const QTextBlock block = caret.block();
    if (deletion) {
        // Deleting a paragraph break joins two paragraphs.
        const bool joins = key.key() == Qt::Key_Backspace ? caret.atBlockStart() && !caret.atStart()
                                                          : caret.atBlockEnd() && !caret.atEnd();
        if (joins) {
            const QTextBlock other = key.key() == Qt::Key_Backspace ? block.previous() : block.next();
            // A block's length includes its paragraph separator, so one is taken off each:
            // paragraphs of 5 and 7 characters have lengths 6 and 8 and join to 12.
            size.longestParagraph = block.length() - 1 + other.length() - 1;
        }
    } else if (lineBreak) {
        // Lines never outnumber characters.
        if (document.characterCount() >= ProjectNotesDocument::maximumLines)
            size.lines = document.blockCount() + document.toRawText().count(QChar::LineSeparator) + 1;
        // A line break inside the paragraph is one of its characters.
        if (key.modifiers().testFlag(Qt::ShiftModifier)) {
            // A plain Return splits the paragraph and cannot lengthen it, so these two measures
            // matter for the Shift form only.
            size.characters = document.characterCount() - document.blockCount() + 1;
            size.longestParagraph = block.length();
        }
    } else {
        // characterCount() includes one separator per paragraph. Three paragraphs with 10
        // characters together count 13, and 13 - 3 + 1 gives the 11 after typing.
        size.characters = document.characterCount() - document.blockCount() + 1;
        // The separator included in the length stands in for the character about to be typed.
        size.longestParagraph = block.length();
    }
    return ProjectNotesDocument::sizeFault(size);
}

// An empty result also covers drops that are not measured here, such as files or any drop on a
// read-only box; the box then deals with them itself.
QString NotesBoxCommands::dropFault(const QDropEvent &drop) const
{
    const QMimeData *data = drop.mimeData();
    if (data == nullptr || data->hasUrls() || m_box.isReadOnly())
        return QString();
    QTextDocument dropped;
    // HTML is measured only if the box accepts rich text; otherwise the plain text is what counts.
    if (data->hasHtml() && m_box.acceptRichText()) {
        dropped.setHtml(data->html());
    } else if (data->hasText()) {
        // Told before a document is built of it, which for megabytes would take long.
        const QString text = data->text();
        if (QString fault = ProjectNotesDocument::sizeFault(ProjectNotesDocument::sizeBroughtBy(text));
            !fault.isEmpty())
            return fault;
        dropped.setPlainText(text);
    } else {
        return QString();
    }
    // The cursor at the drop point has no selection, so the dropped text is measured as an
    // insertion there.
    return m_notesMgr.replacementFault(m_box.cursorForPosition(drop.position().toPoint()), &dropped);
}

bool NotesBoxCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by address only: the box may be going away.
    if (watched == m_viewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            updateNotePopupMenu();
            m_owner.mayEdit(); // a click into a locked box shows the lock
        } else if (event->type() == QEvent::Drop) {
            auto &drop = static_cast<QDropEvent &>(*event);
            if (const QString fault = dropFault(drop); !fault.isEmpty()) {
                // The drop is ignored and the event consumed, so the box never inserts any of it.
                ClProjectNotesMgr::refuse(fault);
                drop.ignore();
                return true;
            }
        }
        return false;
    }
    if (watched != &m_box)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // The box's own keys win over the shortcuts of the window around it.
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver the combination as a key press, which the code
        // below then handles.
        if (noteKey(*key) != NoteKey::none)
            key->accept();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto &key = *static_cast<QKeyEvent *>(event);
    updateNotePopupMenu();
    // A key that would leave the box more text than it can show does nothing.
    if (noteKey(key) == NoteKey::none && (typesCharacter(key) || key.key() == Qt::Key_Delete) && !locked()
        && !m_box.isReadOnly()) {
        // Checked before keyDown(), which for Delete already clears a default text and reports an
        // edit; a refused key must change nothing.
        if (const QString fault = keyFault(key); !fault.isEmpty()) {
            ClProjectNotesMgr::refuse(fault);
            return true;
        }
    }
    if (keyDown(key))
        return true;
    // Runs while the box has not yet inserted the character, so the text, caret and font can still
    // be prepared for it.
    if (typesCharacter(key))
        characterTyped(key.text());
    return false;
}

bool NotesBoxCommands::keyDown(const QKeyEvent &key)
{
    switch (noteKey(key)) {
    case NoteKey::cut:
        editing([this] { return m_notesMgr.NotepadCut(); });
        return true;
    case NoteKey::copy:
        m_notesMgr.NotepadCopy();
        return true;
    case NoteKey::selectAll:
        m_notesMgr.NotepadSelectAll();
        return true;
    case NoteKey::paste:
        editing([this] { return m_notesMgr.NotepadPaste(); });
        return true;
    case NoteKey::defaultFont:
        // Unlike Cut and Paste, which are consumed even when refused, a refused font key is left
        // to the box.
        if (!m_owner.mayEdit())
            return false; // passes on to the box
        m_notesMgr.SetDefaultFont();
        m_owner.edited();
        return true;
    case NoteKey::none:
        // The box deletes by itself; a locked box deletes nothing and shows no lock for it.
        if (key.key() == Qt::Key_Delete && !locked()) {
            m_notesMgr.clearDefaultText(); // a default text goes as a whole
            m_owner.edited();
        }
        return false;
    }
    return false;
}

void NotesBoxCommands::characterTyped(const QString &typed)
{
    if (!m_owner.mayEdit())
        return;
    // The default text has to go before keepStreamSafe() looks at what surrounds the caret.
    m_notesMgr.clearDefaultText();
    keepStreamSafe(typed);
    // Text typed at the end takes the default font, not that of the last character.
    if (m_box.textCursor().atEnd())
        m_notesMgr.SetDefaultFont();
    m_owner.edited();
}

void NotesBoxCommands::keepStreamSafe(const QString &typed)
{
    // Looks at the text as it would be after typing and changes the box only if a run of marks
    // would get too long.
    QTextCursor cursor = m_box.textCursor();
    const QTextBlock block = cursor.document()->findBlock(cursor.selectionStart());
    const QString text = block.text();
    const qsizetype start = cursor.selectionStart() - block.position();
    // A selection can reach into later paragraphs; the end is held within this one, so nothing is
    // then left behind it to look at.
    const qsizetype end = std::min<qsizetype>(cursor.selectionEnd() - block.position(), text.size());
    // Sixty units hold the 30 characters that count on either side.
    constexpr qsizetype around = 2 * StreamSafeText::maximumMarks;
    // A start of 100 takes units 40 to 99, a start of 10 takes 0 to 9; the typed text follows.
    const QString before = text.mid(std::max<qsizetype>(0, start - around), std::min(start, around)) + typed;
    const QString after = before + text.mid(end, around);
    if (StreamSafeText::of(after) == after)
        return;
    // The typed text would replace the selection anyway. Removing it now lets the joiner go in at
    // the place where the character will land.
    cursor.removeSelectedText();
    // Kept to be set again at the end, because placing the cursor makes the box take over the
    // format found there.
    const QTextCharFormat format = m_box.currentCharFormat();
    // The cursor now stands behind the joiner. With 30 marks before it and one typed, it stays
    // there and the new mark starts a new run. With 20 before and 15 behind, the 21 fit, so it
    // steps back and the joiner parts them from the 15.
    RtfTextDocument::insertText(cursor, QString(QChar(StreamSafeText::graphemeJoiner)), format);
    // The joiner goes after the typed text unless the run before the caret is full already.
    if (StreamSafeText::of(before) == before)
        cursor.setPosition(cursor.position() - 1);
    m_box.setTextCursor(cursor);
    m_box.setCurrentCharFormat(format);
}
