#pragma once

#include <QObject>
#include <vector>

class QTableView;
class QWidget;
class SeqListModel;

// The column widths of a sequence list pane: the send button and the flags take what their
// texts need, the name and the answer the width of their widest text up to a share of the pane,
// and the sequence all that is left. The widths follow the pane's width and its rows until the
// user sizes the name or the answer, which then keep what the user gave them. A row is measured
// when it comes and when it changes, so a refresh of a full list measures each row once.
// GUI thread only.
class SeqListColumns final : public QObject
{
public:
    SeqListColumns(QTableView &view, SeqListModel &model);

    // Sets the widths for the pane's width and rows now.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The widths the texts of one column need, row by row, and the widest of them.
    struct TextWidths
    {
        std::vector<int> rows;
        int widest = 0;

        void insert(int first, int count);
        void remove(int first, int count);
        void set(int row, int width);
    };

    void measure(int first, int last);

    QTableView &m_view;
    SeqListModel &m_model;
    QWidget *m_viewport;
    TextWidths m_names;
    TextWidths m_details;
    bool m_fitting = false;
    bool m_userSized = false;
};
