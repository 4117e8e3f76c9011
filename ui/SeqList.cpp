/*
 * Turns keys, menu items and mouse clicks on a table of sequences into signals that carry row
 * indexes. The actions change no rows: the program acts on a signal and then hands over the new
 * rows. For such a refresh it calls savePosition, clears and refills the list, and calls
 * restorePosition, so that the user's place survives. A shared quiet flag holds back
 * selectionChanged while code, not the user, moves the current row. The enabled state of the
 * actions follows the current row and the number of rows.
 */
#include "ui/SeqList.h"

#include "ui/SeqListColumns.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Sets a flag for the lifetime of this object.
class QuietScope
{
public:
    explicit QuietScope(bool &flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    // Puts back the former value rather than false, so a scope ended inside another one leaves the
    // outer one quiet.
    ~QuietScope() { m_flag = m_old; }
    QuietScope(const QuietScope &) = delete;
    QuietScope &operator=(const QuietScope &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

} // namespace

SeqList::SeqList(SeqListModel::Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_model(new SeqListModel(kind, this))
    , m_view(new QTableView(this))
    , m_popup(new QMenu(this))
{
    m_view->setObjectName(QStringLiteral("lstSequences"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setColumnHidden(SeqListModel::sendColumn, kind != SeqListModel::Kind::send);
    new SeqListColumns(*m_view, *m_model);
    m_view->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Giving the pane the focus gives it to the table, where the keys are handled.
    setFocusProxy(m_view);

    m_popup->setObjectName(QStringLiteral("mnuSeqListPopup"));
    // The actions must exist before the connections below, whose handlers use them.
    buildActions();
    connect(m_view, &QTableView::customContextMenuRequested, this, &SeqList::showPopup);
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // The send column has its own meaning for clicks, so a double click there must not open
        // the editor.
        if (!(m_model->kind() == SeqListModel::Kind::send && index.column() == SeqListModel::sendColumn))
            m_edit->trigger();
    });
    // setModel gives the view its selection model, so this connection has to come after it.
    connect(
        m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &SeqList::currentRowChanged);
    // The current row can stay the same while its neighbours change: with one sequence Move Down
    // is off, and a second one added below turns it on.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &SeqList::updateActions);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &SeqList::updateActions);
}

bool SeqList::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the view handles the event. The view would itself make a first row
    // current here, and that change would be reported; doing it earlier under the quiet flag
    // prevents this. The event is still passed on.
    if (watched == m_view && event->type() == QEvent::FocusIn)
        focusArriving(static_cast<QFocusEvent *>(event)->reason());
    return QWidget::eventFilter(watched, event);
}

// The view makes the first row current when the focus comes by key or with the window, so that
// the keys have a row to act on. That is no choice of the user's and is not reported: the
// documentation shown (the project notes after a project is opened) stays. A click reports the
// row clicked, as ever.
void SeqList::focusArriving(Qt::FocusReason reason)
{
    if (reason == Qt::MouseFocusReason || currentRow() >= 0 || m_model->rowCount() == 0)
        return;
    QuietScope quiet(m_quiet);
    // NoUpdate makes the row current for the keys without selecting it.
    m_view->selectionModel()->setCurrentIndex(
        m_model->index(0, SeqListModel::nameColumn), QItemSelectionModel::NoUpdate);
}

QAction *SeqList::addRowAction(const QString &objectName, const QString &text, const QKeySequence &key)
{
    auto *action = new QAction(text, this);
    action->setObjectName(objectName);
    action->setShortcut(key);
    // The keys work while the pane has the focus and nowhere else in the window.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to the pane makes its key work while the table inside has the focus;
    // adding it to the menu gives the item, in the order of the calls.
    addAction(action);
    m_popup->addAction(action);
    return action;
}

void SeqList::insertLeadingActions(const QList<QAction *> &actions)
{
    // Taken once, before anything moves. The actions are already in the menu, at its end, and
    // inserting one again moves it: Edit, ..., Send, Start, Stop becomes Send, Start, Stop,
    // separator, Edit, and so on.
    QAction *first = m_popup->actions().value(0);
    for (QAction *action : actions)
        m_popup->insertAction(first, action);
    m_popup->insertSeparator(first);
}

void SeqList::buildActions()
{
    m_edit = addRowAction(
        QStringLiteral("mnuSeqEdit"), QStringLiteral("&Edit..."), QKeySequence(Qt::Key_Return));
    // Replaces the single key given above: Return is the main key, Enter the one on the number
    // pad.
    m_edit->setShortcuts({ QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) });
    m_popup->addSeparator();
    m_cut = addRowAction(QStringLiteral("mnuSeqCut"), QStringLiteral("Cu&t"), QKeySequence::Cut);
    m_copy = addRowAction(QStringLiteral("mnuSeqCopy"), QStringLiteral("&Copy"), QKeySequence::Copy);
    m_paste = addRowAction(QStringLiteral("mnuSeqPaste"), QStringLiteral("&Paste"), QKeySequence::Paste);
    m_delete = addRowAction(QStringLiteral("mnuSeqDelete"), QStringLiteral("&Delete"), QKeySequence::Delete);
    m_popup->addSeparator();
    m_moveUp = addRowAction(
        QStringLiteral("mnuSeqMoveUp"), QStringLiteral("Move &Up"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    m_moveDown = addRowAction(QStringLiteral("mnuSeqMoveDown"), QStringLiteral("Move Dow&n"),
        QKeySequence(Qt::CTRL | Qt::Key_Down));

    // Requests other than edit and paste are for defined sequences only; their actions are
    // disabled on the new-sequence row, and the check here keeps a key from slipping through.
    connect(m_edit, &QAction::triggered, this, [this] {
        // The new-sequence row passes as well; its index equals the count, which tells the
        // receiver to add rather than change.
        if (currentRow() >= 0)
            emit editRequested(int16_t(currentRow()));
    });
    connect(m_paste, &QAction::triggered, this, [this] {
        if (currentRow() >= 0)
            emit pasteRequested(int16_t(currentRow()));
    });
    connect(m_cut, &QAction::triggered, this, [this] {
        if (onSequenceRow())
            emit cutRequested(int16_t(currentRow()));
    });
    connect(m_copy, &QAction::triggered, this, [this] {
        if (onSequenceRow())
            emit copyRequested(int16_t(currentRow()));
    });
    connect(m_delete, &QAction::triggered, this, [this] {
        if (onSequenceRow())
            emit deleteRequested(int16_t(currentRow()));
    });
    connect(m_moveUp, &QAction::triggered, this, [this] { requestMove(-1); });
    connect(m_moveDown, &QAction::triggered, this, [this] { requestMove(1); });
    updateActions();
}

// Both ends must be sequences. With three sequences (rows 0 to 2), moving row 2 down would aim at
// row 3, the new-sequence row, so nothing is emitted.
void SeqList::requestMove(int offset)
{
    const int from = currentRow();
    const int to = from + offset;
    if (onSequenceRow() && m_model->isSequenceRow(to))
        emit moveRequested(int16_t(from), int16_t(to));
}

void SeqList::updateActions()
{
    const int row = currentRow();
    const bool sequence = onSequenceRow();
    // With no current row the item keeps its usual text and is disabled below; the new-sequence
    // row gets the other text.
    m_edit->setText(sequence || row < 0 ? QStringLiteral("&Edit...") : QStringLiteral("&New Sequence..."));
    m_edit->setEnabled(row >= 0);
    m_paste->setEnabled(row >= 0);
    m_cut->setEnabled(sequence);
    m_copy->setEnabled(sequence);
    m_delete->setEnabled(sequence);
    m_moveUp->setEnabled(sequence && row > 0);
    m_moveDown->setEnabled(m_model->isSequenceRow(row + 1));
}

void SeqList::showPopup(const QPoint &position)
{
    const QModelIndex index = m_view->indexAt(position);
    // A click below the rows counts as one on the new-sequence row: with three sequences that is
    // row 3.
    const int row = index.isValid() ? index.row() : m_model->sequenceCount();
    m_view->setCurrentIndex(m_model->index(row, SeqListModel::nameColumn));
    // Needed even when the click hits the row that is already current, since no change is
    // signalled then and the row's flags may be different by now.
    updateActions();
    // The position is relative to the viewport, not to the view with its header.
    m_popup->exec(m_view->viewport()->mapToGlobal(position));
}

void SeqList::currentRowChanged()
{
    // The actions follow quiet changes too; just the report is held back.
    updateActions();
    if (!m_quiet && currentRow() >= 0)
        emit selectionChanged(int16_t(currentRow()));
}

int SeqList::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void SeqList::clearList()
{
    // Removing the rows also takes away the current one, which is no choice of the user's.
    QuietScope quiet(m_quiet);
    m_model->clear();
}

int16_t SeqList::savePosition()
{
    m_savedScroll = m_view->verticalScrollBar()->value();
    return int16_t(currentRow());
}

void SeqList::restorePosition(int16_t position)
{
    QuietScope quiet(m_quiet);
    if (position >= 0) {
        // The list may have become shorter: position 5 with four rows left gives min(5, 3), the
        // last row. A position of -1 leaves the current row alone.
        const int row = std::min<int>(position, m_model->rowCount() - 1);
        m_view->setCurrentIndex(m_model->index(row, SeqListModel::nameColumn));
    }
    // Comes last, because making a row current can scroll the view to it.
    m_view->verticalScrollBar()->setValue(m_savedScroll);
}

void SeqList::selectItem(int16_t index)
{
    if (index < 0 || index >= m_model->rowCount())
        return;
    QuietScope quiet(m_quiet);
    const QModelIndex row = m_model->index(index, SeqListModel::nameColumn);
    m_view->setCurrentIndex(row);
    // Making a row current again changes nothing when it already is, so the scrolling is asked for
    // separately.
    m_view->scrollTo(row);
}
