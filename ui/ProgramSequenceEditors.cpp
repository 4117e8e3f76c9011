/*
 * Runs the send and receive editors as modal dialogs and carries their results back into the list
 * panes. The main window calls in through two callbacks; each stores the sequence index in a
 * shared variable and opens a dialog, which is handed the row object of its pane. The row objects
 * read the record by index from sendSeqList or receiveSeqList, so a record must be stored there
 * before its row is updated or added.
 */
#include "ui/ProgramSequenceEditors.h"

#include "editors/SequenceEditorHost.h"
#include "editors/frmEditAction.h"
#include "editors/frmEditEvent.h"
#include "sequence/modSequenceManagement.h"
#include "ui/ReceiveSeqList.h"
#include "ui/SendSeqList.h"
#include "ui/SequenceListColumn.h"
#include "ui/SequenceListPanes.h"
#include "ui/frmMain.h"

namespace {

using namespace modSequenceManagement;

// The rows of one pane. While the lists are hidden their panes are not kept; showing them
// rebuilds both.
class PaneRows : public SequenceEditorHost
{
public:
    explicit PaneRows(frmMain &mainWindow)
        : m_mainWindow(mainWindow)
        , m_column(mainWindow.sequenceLists())
    {
    }

    bool optionsAvailable() const override { return true; }
    void showOptions(int tab) override { m_mainWindow.showOptions(tab); }

protected:
    // Asked again at each row change, because the lists can be hidden or shown during this
    // object's life.
    bool panesShown() const { return m_column.panes().listsVisible(); }
    frmMain &m_mainWindow;
    SequenceListColumn &m_column;
};

class SendRows final : public PaneRows
{
public:
    using PaneRows::PaneRows;

    void updateRow(int16_t index) override
    {
        if (!panesShown())
            return;
        const SendSequenceRecord &record = sendSeqList[std::size_t(index)];
        m_column.sendList().updateItem(index, record.name, SequenceListPanes::sequenceText(record.sequence),
            SequenceListPanes::sendFlags(record));
    }

    void addRow(int16_t index) override
    {
        if (!panesShown())
            return;
        const SendSequenceRecord &record = sendSeqList[std::size_t(index)];
        m_column.sendList().addItem(record.name, SequenceListPanes::sequenceText(record.sequence),
            SequenceListPanes::sendFlags(record));
    }
};

class ReceiveRows final : public PaneRows
{
public:
    using PaneRows::PaneRows;

    void updateRow(int16_t index) override
    {
        if (!panesShown())
            return;
        const ReceiveSequenceRecord &record = receiveSeqList[std::size_t(index)];
        m_column.receiveList().updateItem(
            index, record.name, SequenceListPanes::sequenceText(record.sequence), record.answerName);
    }

    void addRow(int16_t index) override
    {
        if (!panesShown())
            return;
        const ReceiveSequenceRecord &record = receiveSeqList[std::size_t(index)];
        // A new row needs the record's active value; updateRow passes none, as the existing row
        // keeps its own.
        m_column.receiveList().addItem(
            record.name, SequenceListPanes::sequenceText(record.sequence), record.answerName, record.active);
    }
};

} // namespace

ProgramSequenceEditors::ProgramSequenceEditors(frmMain &mainWindow)
    : m_mainWindow(mainWindow)
    , m_sendRows(std::make_unique<SendRows>(mainWindow))
    , m_receiveRows(std::make_unique<ReceiveRows>(mainWindow))
{
}

// Defined here, where SequenceEditorHost is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
ProgramSequenceEditors::~ProgramSequenceEditors() = default;

void ProgramSequenceEditors::install()
{
    // Both callbacks capture this, so the window must drop them before this object is destroyed;
    // ProgramWindows::unloadMainWindow does so with two null editors.
    m_mainWindow.setSequenceEditors([this](int16_t index) { editSendSequence(index); },
        [this](int16_t index) { editReceiveSequence(index); });
}

void ProgramSequenceEditors::editSendSequence(int16_t index)
{
    // The dialog takes no index argument, so the index is stored before the dialog is constructed.
    sendEditorIndex = index;
    frmEditAction dialog(*m_sendRows, &m_mainWindow);
    dialog.exec();
}

void ProgramSequenceEditors::editReceiveSequence(int16_t index)
{
    receiveEditorIndex = index;
    frmEditEvent dialog(*m_receiveRows, &m_mainWindow);
    dialog.exec();
}
