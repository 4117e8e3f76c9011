#pragma once

#include <QObject>
#include <functional>

class ClProjectNotesMgr;
class QAction;
class QDropEvent;
class QKeyEvent;
class QMenu;
class QTextEdit;

// The editing commands a documentation box offers beyond those of the text box itself, all
// through its notes manager: the popup menu mnuNotePopup, the clipboard, selection and font
// keys, and a default text making way for the first typed character. The owner decides
// whether the box may be edited now (mayEdit, asked before every change and on a click, so a
// lock can show that it refused) and hears of every change these commands make (edited); a
// locked box (locked, may be empty) offers no Cut or Delete. GUI thread only.
class NotesBoxCommands : public QObject
{
public:
    struct Owner
    {
        std::function<bool()> mayEdit;
        std::function<void()> edited;
        std::function<bool()> locked;
    };

    NotesBoxCommands(ClProjectNotesMgr &notesMgr, QTextEdit &box, Owner owner);

    QMenu &popupMenu() const { return *m_menu; }
    // Cut, Copy and Delete only while text (no default text) is selected, Cut and Delete only
    // when not locked; Select All when there is text; Paste while the clipboard holds text.
    void updateNotePopupMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addItem(const QString &name, const QString &text, std::function<void()> command);
    // True when the key is consumed.
    bool keyDown(const QKeyEvent &key);
    void characterTyped(const QString &typed);
    // Typed combining marks stay in runs of 30 at most, as text read or pasted does: where the
    // typed text would make the run at the caret longer, a grapheme joiner goes in at the caret.
    void keepStreamSafe(const QString &typed);
    bool locked() const;
    // Runs command when the box may be edited; command tells whether it changed the box.
    void editing(const std::function<bool()> &command);
    // Why the key, or the drop, would leave the box more text than it can show; empty when it
    // fits.
    QString keyFault(const QKeyEvent &key) const;
    QString dropFault(const QDropEvent &drop) const;

    ClProjectNotesMgr &m_notesMgr;
    QTextEdit &m_box;
    const QObject *m_viewport = nullptr;
    Owner m_owner;
    QMenu *m_menu = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_selectAll = nullptr;
};
