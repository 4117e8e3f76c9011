/*
 * Adds sending to the common sequence list: three actions and a click on the send column all end
 * in one signal that carries the row and the mode. Nothing is sent here; the receiver of the
 * signal does that. Whether periodic sending runs is read from the row's flags.
 */
#include "ui/SendSeqList.h"

#include <QAction>
#include <QTableView>

SendSeqList::SendSeqList(QWidget *parent)
    : SeqList(SeqListModel::Kind::send, parent)
{
    m_send = addRowAction(QStringLiteral("mnuSeqSend"), QStringLiteral("&Send"), QKeySequence(Qt::Key_Space));
    m_startPeriodic
        = addRowAction(QStringLiteral("mnuSeqStartPeriodic"), QStringLiteral("Start Pe&riodic Sending"), {});
    m_stopPeriodic
        = addRowAction(QStringLiteral("mnuSeqStopPeriodic"), QStringLiteral("St&op Periodic Sending"), {});
    insertLeadingActions({ m_send, m_startPeriodic, m_stopPeriodic });
    connect(m_send, &QAction::triggered, this, [this] { requestSend(SendMode::SendOnce); });
    connect(m_startPeriodic, &QAction::triggered, this, [this] { requestSend(SendMode::StartRepeat); });
    connect(m_stopPeriodic, &QAction::triggered, this, [this] { requestSend(SendMode::StopRepeat); });
    connect(&view(), &QTableView::clicked, this, [this](const QModelIndex &index) {
        // The new-sequence row has a cell in this column too, but nothing to send.
        if (index.column() == SeqListModel::sendColumn && model().isSequenceRow(index.row()))
            emit sendRequested(int16_t(index.row()), SendMode::SendOnce);
    });
    // The base constructor could only reach its own updateActions, as this class did not exist
    // yet; this call sets the three new items.
    updateActions();
}

void SendSeqList::addItem(const QString &name, const QString &sequenceText, const QString &flags)
{
    model().append({ name, sequenceText, flags, 1 });
}

void SendSeqList::updateItem(
    int16_t index, const QString &name, const QString &sequenceText, const QString &flags)
{
    model().update(index, { name, sequenceText, flags, 1 }, false);
}

void SendSeqList::requestSend(int16_t mode)
{
    if (onSequenceRow())
        emit sendRequested(int16_t(currentRow()), mode);
}

void SendSeqList::updateActions()
{
    SeqList::updateActions();
    const bool sequence = onSequenceRow();
    const QString flags = sequence ? model().row(currentRow()).detail : QString();
    m_send->setEnabled(sequence);
    // The letter A in the flags marks periodic sending as running: a row with it offers Stop, a
    // sequence without it offers Start.
    m_startPeriodic->setEnabled(sequence && !flags.contains(QLatin1Char('A')));
    m_stopPeriodic->setEnabled(sequence && flags.contains(QLatin1Char('A')));
}
