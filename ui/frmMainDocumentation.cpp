// The documentation area of the main window: which text rtfDoc shows, storing it back before
// another is shown, the lock, and loading and saving the notes file through notesMgr.

#include "ui/frmMain.h"

#include "sequence/modSequenceManagement.h"

#include <QBoxLayout>
#include <QTextDocument>
#include <QTextEdit>

namespace {

bool isSequenceShown(int16_t ActionId, int16_t EventId)
{
    return (ActionId >= 0 && ActionId < modSequenceManagement::sendSeqCount)
        || (EventId >= 0 && EventId < modSequenceManagement::receiveSeqCount);
}

} // namespace

void frmMain::buildDocumentationArea(QWidget *parent, QBoxLayout &layout)
{
    m_rtfDoc = new QTextEdit(parent);
    m_rtfDoc->setObjectName(QStringLiteral("rtfDoc"));
    layout.addWidget(m_rtfDoc);
    m_rtfNotesHiddenBuffer = new QTextDocument(this);
    m_rtfNotesHiddenBuffer->setObjectName(QStringLiteral("rtfNotesHiddenBuffer"));
    notesMgr.SetRtfControl(m_rtfDoc);
}

void frmMain::showSequenceDoc(int16_t ActionId, int16_t EventId)
{
    if (m_docActionId >= -1 && m_docEventId >= -1)
        notesMgr.writeRtfToSequence(m_docActionId, m_docEventId);
    if (isSequenceShown(ActionId, EventId)) {
        m_docActionId = ActionId;
        m_docEventId = EventId;
    } else {
        m_docActionId = -1;
        m_docEventId = -1;
    }
    notesMgr.readRtfFromSequence(m_docLocked, m_docActionId, m_docEventId);
}

void frmMain::ResetSequenceDoc()
{
    m_docActionId = -2;
    m_docEventId = -2;
    showSequenceDoc(-1, -1);
    setDocumentationLock(true);
}

void frmMain::setDocumentationLock(bool isLocked)
{
    m_docLocked = isLocked;
    m_rtfDoc->setReadOnly(isLocked);
    // Locked notes can still be selected and copied.
    if (isLocked)
        m_rtfDoc->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    notesMgr.adjustDefaultText(m_docLocked);
}

bool frmMain::LoadDocumentation(const QString &notesFile, bool addToExistingProject,
    int16_t actionIdStartOffset, int16_t eventIdStartOffset)
{
    // An added list brings documentation for its sequences; the project's notes stay.
    const QString projectNotes = notesMgr.rtfDocNotepadPart;
    const bool read = notesMgr.LoadRTFContents(
        *m_rtfNotesHiddenBuffer, notesFile, actionIdStartOffset, eventIdStartOffset);
    if (addToExistingProject)
        notesMgr.rtfDocNotepadPart = projectNotes;
    ResetSequenceDoc();
    return read;
}

bool frmMain::SaveDocumentation(const QString &notesFile)
{
    const int16_t shownAction = m_docActionId;
    const int16_t shownEvent = m_docEventId;
    showSequenceDoc(-2, -2);
    const bool saved = notesMgr.SaveRTFContents(*m_rtfNotesHiddenBuffer, notesFile);
    showSequenceDoc(shownAction, shownEvent);
    return saved;
}
