// The documentation box of the sequence editors: it shows the record's documentation through the
// dialog's own notes manager, takes typing once the sequence is defined (a name or elements),
// and hands its content to Apply.

#include "editors/NotesBoxCommands.h"
#include "editors/SequenceEditorDialog.h"

#include <QScopedValueRollback>
#include <QTextEdit>

namespace {

constexpr int16_t addDocumentationText = 1;
constexpr int16_t defineSequenceText = 2;

} // namespace

void SequenceEditorDialog::bindDocumentation()
{
    m_notesMgr.SetRtfControl(m_rtfDoc);
    new NotesBoxCommands(m_notesMgr, *m_rtfDoc, { [] { return true; }, [this] { markModified(); }, {} });
    // Every change the user makes counts, also by undo, drag and drop or the middle mouse button.
    connect(m_rtfDoc->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_fillingDocumentation)
            markModified();
    });
}

void SequenceEditorDialog::showDocumentationOf(int16_t sendIndex, int16_t receiveIndex)
{
    QScopedValueRollback filling(m_fillingDocumentation, true);
    const bool defined = isSequenceDefined();
    if (defined && editorIndex() < sequenceCount())
        m_notesMgr.readRtfFromSequence(false, sendIndex, receiveIndex);
    else
        m_notesMgr.NotepadReset(defined ? addDocumentationText : defineSequenceText);
    m_rtfDoc->setEnabled(defined);
    // Undo must not bring back the text of the record shown before.
    m_rtfDoc->document()->clearUndoRedoStacks();
}

// A sequence gets a usable box once it is defined. Blanking the name of a new one disables the
// box but keeps what was typed there, so that retyping the name loses nothing.
void SequenceEditorDialog::updateDocumentationState()
{
    const bool defined = isSequenceDefined();
    if (defined == m_rtfDoc->isEnabled())
        return;
    QScopedValueRollback filling(m_fillingDocumentation, true);
    if (m_notesMgr.IsEmpty())
        m_notesMgr.NotepadReset(defined ? addDocumentationText : defineSequenceText);
    m_rtfDoc->setEnabled(defined);
}

QString SequenceEditorDialog::documentationToStore()
{
    return m_notesMgr.getRtfContents();
}
