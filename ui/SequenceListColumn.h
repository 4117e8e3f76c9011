#pragma once

#include <QWidget>

class ReceiveSeqList;
class SendSeqList;
class SequenceListPanes;

// The main window's left column: the send sequence pane under its title above the receive
// sequence pane under its title, split by HimgSplitter, with the panes' logic. GUI thread only.
class SequenceListColumn final : public QWidget
{
    Q_OBJECT

public:
    explicit SequenceListColumn(QWidget *parent = nullptr);

    SendSeqList &sendList() const { return *m_sendList; }
    ReceiveSeqList &receiveList() const { return *m_receiveList; }
    SequenceListPanes &panes() const { return *m_panes; }

private:
    SendSeqList *m_sendList = nullptr;
    ReceiveSeqList *m_receiveList = nullptr;
    SequenceListPanes *m_panes = nullptr;
};
