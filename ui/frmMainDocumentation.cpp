// The documentation area of the main window: which text rtfDoc shows, storing it back before
// another is shown, the title saying which, the lock with its symbols, the box's editing
// commands, and loading and saving the notes file through notesMgr.

#include "ui/frmMain.h"

#include "editors/NotesBoxCommands.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "ui/DocumentationSymbols.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// These numbers index both m_imgLockDoc and the icon and tip table in buildDocumentationTitle, and
// they end up in the object names (imgLockDoc_0 to imgLockDoc_2), so the three places must change
// together.
constexpr int lockedSymbol = 0;
constexpr int unlockedSymbol = 1;
constexpr int backSymbol = 2;
constexpr int lockBlinkMs = 250;

// The counts are read at each call, so an index that was valid before sequences were removed fails
// here, as do -1 and -2. With 3 send sequences, (2, -1) passes and (3, -1) does not.
bool isSequenceShown(int16_t ActionId, int16_t EventId)
{
    return (ActionId >= 0 && ActionId < modSequenceManagement::sendSeqCount)
        || (EventId >= 0 && EventId < modSequenceManagement::receiveSeqCount);
}

} // namespace

// The tab strip must exist before this runs, because its currentChanged signal is connected here.
// The title row is built first, so the symbols exist before anything can ask to update them.
void frmMain::buildDocumentationArea(QWidget *clientArea)
{
    buildDocumentationTitle(clientArea);
    m_rtfDoc = new QTextEdit(clientArea);
    m_rtfDoc->setObjectName(QStringLiteral("rtfDoc"));
    m_rtfNotesHiddenBuffer = new QTextDocument(this);
    m_rtfNotesHiddenBuffer->setObjectName(QStringLiteral("rtfNotesHiddenBuffer"));
    notesMgr.SetRtfControl(m_rtfDoc);
    new NotesBoxCommands(notesMgr, *m_rtfDoc,
        { [this] { return checkDocEditable(); }, [this] { EnableSave(); }, [this] { return m_docLocked; } });
    // Every change the user makes counts, also by undo, drag and drop or the middle mouse button.
    connect(m_rtfDoc->document(), &QTextDocument::contentsChanged, this, [this] {
        // contentsChanged also fires when the window fills the box itself. Without the flag,
        // merely showing another sequence's text would mark the project as modified.
        if (!m_fillingDocumentation && !m_docLocked)
            EnableSave();
    });
    m_timerLock = new QTimer(this);
    m_timerLock->setObjectName(QStringLiteral("timerLock"));
    m_timerLock->setInterval(lockBlinkMs);
    connect(m_timerLock, &QTimer::timeout, this, &frmMain::timerLock_Timer);
    connect(m_tsTabDocAndScript, &QTabBar::currentChanged, this, &frmMain::updateLockSymbols);
}

void frmMain::buildDocumentationTitle(QWidget *clientArea)
{
    m_lblTitle3 = new QLabel(QStringLiteral("Documentation"), clientArea);
    m_lblTitle3->setObjectName(QStringLiteral("lblTitle_3"));
    QFont bold = m_lblTitle3->font();
    bold.setBold(true);
    m_lblTitle3->setFont(bold);
    const struct
    {
        QIcon icon;
        const char *tip;
    } symbols[] = {
        { DocumentationSymbols::locked(), "Click to unlock and allow editing the documentation" },
        { DocumentationSymbols::unlocked(),
            "Click to lock documentation window and prevent accidental changes" },
        { DocumentationSymbols::back(), "Click to go back to main project documentation / overview" },
    };
    // The loop order differs from the numbering, which is harmless: table and array are both
    // addressed by index, not by creation order.
    for (int index : { backSymbol, lockedSymbol, unlockedSymbol }) {
        auto *symbol = new QToolButton(clientArea);
        symbol->setObjectName(QStringLiteral("imgLockDoc_%1").arg(index));
        symbol->setIcon(symbols[index].icon);
        symbol->setToolTip(QLatin1String(symbols[index].tip));
        symbol->setAutoRaise(true);
        symbol->setFocusPolicy(Qt::NoFocus);
        symbol->hide();
        m_imgLockDoc[index] = symbol;
    }
    connect(m_imgLockDoc[lockedSymbol], &QToolButton::clicked, this, [this] { setDocumentationLock(false); });
    connect(
        m_imgLockDoc[unlockedSymbol], &QToolButton::clicked, this, [this] { setDocumentationLock(true); });
    connect(m_imgLockDoc[backSymbol], &QToolButton::clicked, this, [this] { showSequenceDoc(-1, -1); });
}

// Stores the box under the old indices, then switches to the new ones, or to the project notes
// when neither index names an existing sequence. The indices therefore end as (-1, -1) even after
// a call with (-2, -2).
void frmMain::showSequenceDoc(int16_t ActionId, int16_t EventId)
{
    // The rollback restores the previous value instead of clearing the flag, so calls nested in
    // withShownDocumentationStored or LoadDocumentation leave it set for their caller.
    QScopedValueRollback filling(m_fillingDocumentation, true);
    // This must come before the indices change, or the old text would be written to the newly
    // chosen sequence. An index of -2 skips the write.
    if (m_docActionId >= -1 && m_docEventId >= -1)
        notesMgr.writeRtfToSequence(m_docActionId, m_docEventId);
    if (isSequenceShown(ActionId, EventId)) {
        m_docActionId = ActionId;
        m_docEventId = EventId;
        m_lblTitle3->setText(QStringLiteral("About ") + notesMgr.getSequenceDocLabel(ActionId, EventId));
    } else {
        m_docActionId = -1;
        m_docEventId = -1;
        const QString &name = ProgramSettings::projectName;
        // A project named Demo gives "About project Demo.ptp"; without a name only "About project
        // " remains.
        m_lblTitle3->setText(
            QStringLiteral("About project ") + (name.isEmpty() ? QString() : name + QStringLiteral(".ptp")));
    }
    // The title's new width moves it and the lock symbols.
    SizeControlsLeftRight(m_layout.VimgSplitter.left);
    // Reads with the members, not the parameters, since an invalid request has been turned into
    // (-1, -1) by now.
    notesMgr.readRtfFromSequence(m_docLocked, m_docActionId, m_docEventId);
    // Undo must not bring back the text shown before.
    m_rtfDoc->document()->clearUndoRedoStacks();
    updateLockSymbols();
}

// Setting -2 first makes showSequenceDoc skip its store, so what the box holds is dropped.
void frmMain::ResetSequenceDoc()
{
    m_docActionId = -2;
    m_docEventId = -2;
    showSequenceDoc(-1, -1);
    setDocumentationLock(true);
}

void frmMain::setDocumentationLock(bool isLocked)
{
    QScopedValueRollback filling(m_fillingDocumentation, true);
    m_docLocked = isLocked;
    updateLockSymbols();
    // Unlocking needs no counterpart to the flags below: setReadOnly(false) itself brings back the
    // editing interaction.
    m_rtfDoc->setReadOnly(isLocked);
    // Locked notes can still be selected and copied.
    if (isLocked)
        m_rtfDoc->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    notesMgr.adjustDefaultText(m_docLocked);
}

// isVisibleTo gives the right answer even before the window is on screen. Locked on send sequence
// 2, the locked and back symbols show; unlocked on the project notes, only the unlocked one does.
void frmMain::updateLockSymbols()
{
    const bool mayShow = m_tsTabDocAndScript->currentIndex() == 0 && m_rtfDoc->isVisibleTo(this);
    m_imgLockDoc[lockedSymbol]->setVisible(mayShow && m_docLocked);
    m_imgLockDoc[unlockedSymbol]->setVisible(mayShow && !m_docLocked);
    m_imgLockDoc[backSymbol]->setVisible(mayShow && (m_docActionId >= 0 || m_docEventId >= 0));
}

bool frmMain::checkDocEditable()
{
    if (!m_docLocked)
        return true;
    // Every refused key or click blinks the locked symbol off for the full time.
    m_imgLockDoc[lockedSymbol]->setVisible(false);
    // Stopping first restarts the full interval: a second refusal 200 ms after the first brings
    // the symbol back 450 ms after the first.
    m_timerLock->stop();
    m_timerLock->start();
    return false;
}

// The timer repeats by default, so it is stopped here. If the notes were unlocked during the
// blink, setDocumentationLock has already updated the symbols.
void frmMain::timerLock_Timer()
{
    m_timerLock->stop();
    if (m_docLocked)
        updateLockSymbols();
}

bool frmMain::LoadDocumentation(const QString &notesFile, bool addToExistingProject,
    int16_t actionIdStartOffset, int16_t eventIdStartOffset)
{
    QScopedValueRollback filling(m_fillingDocumentation, true);
    // An added list brings documentation for its sequences; the project's notes stay.
    const QString projectNotes = notesMgr.rtfDocNotepadPart;
    const bool read = notesMgr.LoadRTFContents(
        *m_rtfNotesHiddenBuffer, notesFile, actionIdStartOffset, eventIdStartOffset);
    if (addToExistingProject) {
        notesMgr.rtfDocNotepadPart = projectNotes;
    } else if (!notesMgr.rtfDocFileContents.isEmpty()) {
        // A documented project shows its notes, also where the area was minimised.
        setDocAndScriptVisibility(true);
        setDocAndScriptTabs(1);
    }
    // Runs even after a failed read. Resetting instead of just showing keeps the box's earlier
    // text from being stored over the notes just loaded.
    ResetSequenceDoc();
    return read;
}

void frmMain::withShownDocumentationStored(const std::function<void()> &work)
{
    QScopedValueRollback filling(m_fillingDocumentation, true);
    const int16_t shownAction = m_docActionId;
    const int16_t shownEvent = m_docEventId;
    // Stores the shown text and leaves the project notes in the box. The closing call writes those
    // notes back before it shows the remembered sequence, or stays on them if work removed that
    // sequence.
    showSequenceDoc(-2, -2);
    work();
    showSequenceDoc(shownAction, shownEvent);
}

bool frmMain::SaveDocumentation(const QString &notesFile)
{
    bool saved = false;
    // Capturing by reference is sound because the work runs before this call returns.
    withShownDocumentationStored(
        [&] { saved = notesMgr.SaveRTFContents(*m_rtfNotesHiddenBuffer, notesFile); });
    return saved;
}

// The result still belongs to the window, and loading and saving are handed the same buffer, so
// callers should finish with it before either runs.
const QTextDocument *frmMain::compileNotesDocument()
{
    withShownDocumentationStored([this] { notesMgr.compileDocFileContents(*m_rtfNotesHiddenBuffer); });
    return m_rtfNotesHiddenBuffer->isEmpty() ? nullptr : m_rtfNotesHiddenBuffer;
}
