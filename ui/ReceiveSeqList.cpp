/*
 * Adds the active switch to the common sequence list. The menu action with its Space key and the
 * model's check box both end in changeActive, which stores the value in the model, refreshes the
 * action and then emits activeChanged.
 */
#include "ui/ReceiveSeqList.h"

#include <QAction>

ReceiveSeqList::ReceiveSeqList(QWidget *parent)
    : SeqList(SeqListModel::Kind::receive, parent)
{
    m_active = addRowAction(
        QStringLiteral("mnuSeqActive"), QStringLiteral("&Active"), QKeySequence(Qt::Key_Space));
    m_active->setCheckable(true);
    insertLeadingActions({ m_active });
    connect(m_active, &QAction::triggered, this, [this](bool checked) {
        if (onSequenceRow())
            changeActive(currentRow(), checked ? 1 : 0);
    });
    connect(&model(), &SeqListModel::activeToggled, this, &ReceiveSeqList::changeActive);
    // A call from the base constructor would not reach this class's override, so the first update
    // is made here.
    updateActions();
}

void ReceiveSeqList::addItem(
    const QString &name, const QString &sequenceText, const QString &answerName, int16_t active)
{
    model().append({ name, sequenceText, answerName, active });
}

void ReceiveSeqList::updateItem(
    int16_t index, const QString &name, const QString &sequenceText, const QString &answerName)
{
    // The 1 only fills the field; the row keeps its own active value.
    model().update(index, { name, sequenceText, answerName, 1 }, true);
}

void ReceiveSeqList::changeActive(int index, int16_t active)
{
    model().setActive(index, active);
    updateActions();
    emit activeChanged(int16_t(index), active);
}

void ReceiveSeqList::updateActions()
{
    SeqList::updateActions();
    const bool sequence = onSequenceRow();
    m_active->setEnabled(sequence);
    // setChecked does not emit triggered, so this refresh cannot run changeActive again.
    m_active->setChecked(sequence && model().row(currentRow()).active > 0);
}
