/*
 * Builds the widgets of the column once, in the constructor, and turns their clicks into two
 * signals of this object. The widgets are made on the client area, or on the panel that itself
 * lies on it, so Qt's parent and child ownership deletes them and the raw pointers kept here need
 * no cleanup. The collapsed images and the panel start hidden; showing and placing them is left to
 * whoever uses the accessors.
 */
#include "ui/SequenceListColumn.h"

#include "ui/ReceiveSeqList.h"
#include "ui/SendSeqList.h"
#include "ui/SequenceListPanes.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *makeTitle(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QToolButton *makeClickButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, for example in a list.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// Members are initialised in the order the header declares them. Both lists must stay declared
// before m_panes, which takes references to them.
SequenceListColumn::SequenceListColumn(QWidget *clientArea)
    : QObject(clientArea)
    , m_sendList(new SendSeqList(clientArea))
    , m_receiveList(new ReceiveSeqList(clientArea))
    , m_panes(new SequenceListPanes(*m_sendList, *m_receiveList, this))
    , m_showHide(makeClickButton(QStringLiteral("lblClickShowHideSequence"), clientArea))
    , m_receiveOnly(makeReceiveOnlyPanel(clientArea))
{
    setObjectName(QStringLiteral("sequenceListColumn"));
    m_sendList->setObjectName(QStringLiteral("SendSeqList1"));
    m_receiveList->setObjectName(QStringLiteral("ReceiveSeqList1"));
    m_titles[0] = makeTitle(QStringLiteral("lblTitle_0"), QStringLiteral(" Send Sequences"), clientArea);
    m_titles[1] = makeTitle(QStringLiteral("lblTitle_2"), QStringLiteral(" Receive Sequences"), clientArea);
    connect(m_showHide, &QToolButton::clicked, this, &SequenceListColumn::showHideClicked);
    for (int i = 0; i < 2; ++i) {
        // Gives imgSeqListCollapsed_0 and imgSeqListCollapsed_1. Both emit the same signal as the
        // button, so a receiver cannot tell which one was clicked.
        QToolButton *image = makeClickButton(QStringLiteral("imgSeqListCollapsed_%1").arg(i), clientArea);
        image->setIcon(clientArea->style()->standardIcon(QStyle::SP_ArrowRight));
        image->setToolTip(QStringLiteral("Restore Sequence Lists"));
        image->hide();
        connect(image, &QToolButton::clicked, this, &SequenceListColumn::showHideClicked);
        m_collapsed[std::size_t(i)] = image;
    }
}

QWidget *SequenceListColumn::makeReceiveOnlyPanel(QWidget *clientArea)
{
    auto *panel = new QWidget(clientArea);
    panel->setObjectName(QStringLiteral("picSendSequenceDeactivated"));
    panel->setAutoFillBackground(true);
    auto *text = new QLabel(panel);
    text->setObjectName(QStringLiteral("lblSendSequence"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    // Only the sentence is escaped. The link must stay markup, or the label would show it as plain
    // text and linkActivated would not fire.
    text->setText(QStringLiteral("%1<a href=\"changeComm\">Change Communication Mode</a>")
                      .arg(QStringLiteral("Sending sequences is not possible with the currently selected "
                                          "communication mode (Receive Only). Click here to ")
                               .toHtmlEscaped()));
    connect(text, &QLabel::linkActivated, this, &SequenceListColumn::changeCommModeClicked);
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(text);
    // The stretch takes the spare height and keeps the text at the top.
    layout->addStretch(1);
    panel->hide();
    return panel;
}
