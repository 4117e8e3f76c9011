#pragma once

#include <QObject>
#include <array>

class QLabel;
class QToolButton;
class QWidget;
class ReceiveSeqList;
class SendSeqList;
class SequenceListPanes;

// The controls of the main window's left column, made on the window's client area, which
// places them: the send and the receive sequence pane under their titles with the panes' logic,
// the button that minimizes and restores the column, the two images that stand for the
// minimized lists, and the panel that covers the send pane in Monitoring mode. GUI thread only.
class SequenceListColumn final : public QObject
{
    Q_OBJECT

public:
    explicit SequenceListColumn(QWidget *clientArea);

    SendSeqList &sendList() const { return *m_sendList; }
    ReceiveSeqList &receiveList() const { return *m_receiveList; }
    SequenceListPanes &panes() const { return *m_panes; }
    // lblTitle_0 (" Send Sequences") and lblTitle_2 (" Receive Sequences").
    QLabel *sendTitle() const { return m_titles[0]; }
    QLabel *receiveTitle() const { return m_titles[1]; }
    QToolButton *lblClickShowHideSequence() const { return m_showHide; }
    QToolButton *imgSeqListCollapsed(int index) const { return m_collapsed[std::size_t(index)]; }
    QWidget *picSendSequenceDeactivated() const { return m_receiveOnly; }

signals:
    // The button or a collapsed-list image was clicked.
    void showHideClicked();
    // The receive-only panel's "Change Communication Mode" link.
    void changeCommModeClicked();

private:
    QWidget *makeReceiveOnlyPanel(QWidget *clientArea);

    SendSeqList *m_sendList;
    ReceiveSeqList *m_receiveList;
    SequenceListPanes *m_panes;
    std::array<QLabel *, 2> m_titles {};
    QToolButton *m_showHide;
    std::array<QToolButton *, 2> m_collapsed {};
    QWidget *m_receiveOnly;
};
