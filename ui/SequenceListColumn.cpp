#include "ui/SequenceListColumn.h"

#include "ui/ReceiveSeqList.h"
#include "ui/SendSeqList.h"
#include "ui/SequenceListPanes.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// A pane under its title, as one part of the splitter.
QWidget *titled(const QString &titleName, const QString &title, QWidget *pane, QWidget *parent)
{
    auto *part = new QWidget(parent);
    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *label = new QLabel(title, part);
    label->setObjectName(titleName);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    pane->setParent(part);
    layout->addWidget(pane, 1);
    return part;
}

} // namespace

SequenceListColumn::SequenceListColumn(QWidget *parent)
    : QWidget(parent)
    , m_sendList(new SendSeqList)
    , m_receiveList(new ReceiveSeqList)
{
    setObjectName(QStringLiteral("picSequenceLists"));
    m_sendList->setObjectName(QStringLiteral("SendSeqList1"));
    m_receiveList->setObjectName(QStringLiteral("ReceiveSeqList1"));
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("HimgSplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(
        titled(QStringLiteral("lblTitle_0"), QStringLiteral(" Send Sequences"), m_sendList, splitter));
    splitter->addWidget(
        titled(QStringLiteral("lblTitle_2"), QStringLiteral(" Receive Sequences"), m_receiveList, splitter));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    m_panes = new SequenceListPanes(*m_sendList, *m_receiveList, this);
}
