#pragma once

#include "ui/SeqListModel.h"

#include <QWidget>
#include <cstdint>

class QAction;
class QMenu;
class QTableView;

// A sequence list pane's control: shows the rows the program hands over and reports what the
// user asks for, by the row's index; the lists themselves belong to the program. The row after
// the last sequence stands for a new sequence (its index is the count): only edit and paste
// are offered there. Keys: Enter and double click edit, Delete deletes, Ctrl+X, Ctrl+C and
// Ctrl+V cut, copy and paste, Ctrl+Up and Ctrl+Down move; the popup menu offers the same.
// GUI thread only.
class SeqList : public QWidget
{
    Q_OBJECT

public:
    void clearList();
    // The current row (-1 for none); the scroll position is kept with it until the next call.
    int16_t savePosition();
    // After a refresh: the row of position (or the last one) is current again, scrolled as before.
    void restorePosition(int16_t position);
    // Makes the row current and shows it; nothing for an index outside the rows.
    void selectItem(int16_t index);
    bool listEnabled() const { return isEnabled(); }
    void setListEnabled(bool enabled) { setEnabled(enabled); }

    // The row the requests of keys and menu items are for; -1 when none is current.
    int currentRow() const;
    SeqListModel &model() const { return *m_model; }
    QTableView &view() const { return *m_view; }
    QMenu &popupMenu() const { return *m_popup; }

signals:
    void editRequested(int16_t index);
    void deleteRequested(int16_t index);
    void copyRequested(int16_t index);
    void cutRequested(int16_t index);
    void pasteRequested(int16_t index);
    void selectionChanged(int16_t index);
    void moveRequested(int16_t from, int16_t to);

protected:
    SeqList(SeqListModel::Kind kind, QWidget *parent);

    // An item of the popup menu and the pane's key for it, acting on the current row.
    QAction *addRowAction(const QString &objectName, const QString &text, const QKeySequence &key);
    // Puts the pane's own items (send, active) before the common ones.
    void insertLeadingActions(const QList<QAction *> &actions);
    // Enables the items for the current row; subclasses add theirs.
    virtual void updateActions();
    bool onSequenceRow() const { return m_model->isSequenceRow(currentRow()); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void showPopup(const QPoint &position);
    void requestMove(int offset);
    void currentRowChanged();
    void focusArriving(Qt::FocusReason reason);

    SeqListModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_moveUp = nullptr;
    QAction *m_moveDown = nullptr;
    int m_savedScroll = 0;
    // Set while the program changes rows or the selection: nothing is reported then.
    bool m_quiet = false;
};
