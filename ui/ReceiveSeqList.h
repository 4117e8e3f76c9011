#pragma once

#include "ui/SeqList.h"

// The receive sequence pane's control. Each row's check box, Space and the popup menu switch
// the sequence on or off; the control shows the new value at once and reports it.
class ReceiveSeqList final : public SeqList
{
    Q_OBJECT

public:
    explicit ReceiveSeqList(QWidget *parent = nullptr);

    void addItem(const QString &name, const QString &sequenceText, const QString &answerName, int16_t active);
    // The row's active value stays as it is.
    void updateItem(
        int16_t index, const QString &name, const QString &sequenceText, const QString &answerName);

signals:
    void activeChanged(int16_t index, int16_t active);

protected:
    void updateActions() override;

private:
    void changeActive(int index, int16_t active);

    QAction *m_active = nullptr;
};
