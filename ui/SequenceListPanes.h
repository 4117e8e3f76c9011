#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

class ClSequence;
class ReceiveSeqList;
class SendSeqList;
struct SendSequenceRecord;

// The main window's two sequence list panes over the project's lists: fills them, keeps one
// representation for their texts, and carries out what the user asks for in them (send,
// edit, switch a receive sequence on or off, select, copy, cut, paste, delete, move). The
// main window's services (stop, documentation, pending commands, the modified state) are
// reached through MainWindowServices. Sending, selecting, copying and switching a receive
// sequence on or off leave a running communication alone; every other request stops it
// first. GUI thread only.
class SequenceListPanes final : public QObject
{
    Q_OBJECT

public:
    // Sends the send sequence at index once, or starts or stops sending it periodically
    // (SendMode); sending starts the communication when it is stopped. The pane redraws the
    // row afterwards, so that it shows whether periodic sending runs.
    using SequenceSender = std::function<void(int16_t index, int16_t mode)>;

    SequenceListPanes(SendSeqList &sendList, ReceiveSeqList &receiveList, QObject *parent = nullptr);

    // The texts of a pane's row.
    static QString sequenceText(const ClSequence &sequence);
    // "R" when the sequence is to be sent periodically, then "A" while that runs.
    static QString sendFlags(const SendSequenceRecord &record);

    // Rebuild one pane from its list; nothing while the lists are hidden. The receive pane
    // renews every answer name on the way.
    void RefreshSendSeqList1();
    void RefreshReceiveSeqList1();
    // Ends every running periodic send and redraws those rows, hidden or not.
    void resetRepeatSend();
    // Makes newMode (a SequenceRepresentation) the lists' representation, redrawing both panes
    // when it changed.
    void setRepresentation(int32_t newMode);

    bool listsVisible() const { return m_listsVisible; }
    // While hidden the panes are not redrawn; shown again they are, so that every row stands
    // for the sequence its index names.
    void setListsVisible(bool visible);
    // Both panes accept input or not (off while the keyboard console is on).
    void setListsEnabled(bool enabled);

    void setSequenceSender(SequenceSender sender) { m_sendSequence = std::move(sender); }

    // The requests of the send pane.
    void SendSeqList1_sendRequested(int16_t index, int16_t mode);
    void SendSeqList1_editRequested(int16_t index);
    void SendSeqList1_selectionChanged(int16_t index);
    void SendSeqList1_copyRequested(int16_t index);
    void SendSeqList1_cutRequested(int16_t index);
    void SendSeqList1_deleteRequested(int16_t index);
    void SendSeqList1_pasteRequested(int16_t index);
    void SendSeqList1_moveRequested(int16_t from, int16_t to);
    // The requests of the receive pane.
    void ReceiveSeqList1_activeChanged(int16_t index, int16_t active);
    void ReceiveSeqList1_editRequested(int16_t index);
    void ReceiveSeqList1_selectionChanged(int16_t index);
    void ReceiveSeqList1_copyRequested(int16_t index);
    void ReceiveSeqList1_cutRequested(int16_t index);
    void ReceiveSeqList1_deleteRequested(int16_t index);
    void ReceiveSeqList1_pasteRequested(int16_t index);
    void ReceiveSeqList1_moveRequested(int16_t from, int16_t to);

private:
    void connectRequests();
    template <class Side> void cut(int16_t index);
    template <class Side> void deleteSequence(int16_t index);
    template <class Side> void paste(int16_t index);
    template <class Side> void move(int16_t from, int16_t to);
    template <class Side> void edit(int16_t index);

    SendSeqList &m_sendList;
    ReceiveSeqList &m_receiveList;
    SequenceSender m_sendSequence;
    bool m_listsVisible = true;
};
