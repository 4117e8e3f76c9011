#pragma once

#include "comm/SendMode.h"
#include "ui/SeqList.h"

// The send sequence pane's control. A click on a row's "Send" cell or Space sends the sequence
// once; the popup menu also starts and stops periodic sending.
class SendSeqList final : public SeqList
{
    Q_OBJECT

public:
    explicit SendSeqList(QWidget *parent = nullptr);

    void addItem(const QString &name, const QString &sequenceText, const QString &flags);
    void updateItem(int16_t index, const QString &name, const QString &sequenceText, const QString &flags);

signals:
    void sendRequested(int16_t index, int16_t mode);

protected:
    void updateActions() override;

private:
    void requestSend(int16_t mode);

    QAction *m_send = nullptr;
    QAction *m_startPeriodic = nullptr;
    QAction *m_stopPeriodic = nullptr;
};
