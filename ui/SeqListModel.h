#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <vector>

// One row of a sequence list pane as the program hands it over: what the row shows, nothing
// of the sequence itself.
struct SeqListRow
{
    QString name;
    QString sequenceText;
    // Send list: the flags ("", "R", "A", "RA"); receive list: the answer's name.
    QString detail;
    // Receive list only: the active value, 1 active, 0 inactive.
    int16_t active = 1;
};

// The rows of one sequence list pane and, after them, the empty new-sequence row. Changing one
// row tells the views about that row only, so a pane with hundreds of sequences redraws one
// row when one sequence changes. GUI thread only.
class SeqListModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class Kind { send, receive };
    // Columns: the send pane starts with a send button, the receive pane's name carries the
    // active check box; the last column holds the flags or the answer.
    enum Column { sendColumn = 0, nameColumn, sequenceColumn, detailColumn };

    explicit SeqListModel(Kind kind, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    // The defined rows; the new-sequence row follows them.
    int sequenceCount() const { return static_cast<int>(m_rows.size()); }
    bool isSequenceRow(int row) const { return row >= 0 && row < sequenceCount(); }
    const SeqListRow &row(int index) const { return m_rows.at(static_cast<std::size_t>(index)); }

    void clear();
    void append(const SeqListRow &row);
    // Replaces a defined row; the active value of a receive row stays as it is when keepActive.
    void update(int index, const SeqListRow &row, bool keepActive);
    void setActive(int index, int16_t active);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A click on a receive row's check box: the row is not changed here but reported, so that
    // the program stores the value and the row follows.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    void activeToggled(int index, int16_t active);

private:
    QVariant displayText(int row, int column) const;
    void rowChanged(int index);

    Kind m_kind;
    std::vector<SeqListRow> m_rows;
};
