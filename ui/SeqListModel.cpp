/*
 * Serves the table view of one list pane from a vector of row structs and adds one row past its
 * end as the place for a new sequence. Reads come in through data, headerData and flags, which
 * branch on the pane's kind and on whether the row is a stored one. The program writes through
 * clear, append, update and setActive, each of which announces its change with the matching model
 * signal. A tick by the user takes another path: setData only emits activeToggled, and the vector
 * changes when the program writes the value back.
 */
#include "ui/SeqListModel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace {

const QString newSequenceText = QStringLiteral("(new sequence)");

} // namespace

SeqListModel::SeqListModel(Kind kind, QObject *parent)
    : QAbstractTableModel(parent)
    , m_kind(kind)
{
}

void SeqListModel::clear()
{
    // An empty list would give beginRemoveRows the range 0 to -1, which Qt does not accept.
    if (m_rows.empty())
        return;
    beginRemoveRows({}, 0, sequenceCount() - 1);
    m_rows.clear();
    endRemoveRows();
}

void SeqListModel::append(const SeqListRow &row)
{
    // The row goes in ahead of the new-sequence row. With 3 stored rows the insert is announced at
    // 3, and the new-sequence row moves from 3 to 4.
    beginInsertRows({}, sequenceCount(), sequenceCount());
    m_rows.push_back(row);
    endInsertRows();
}

void SeqListModel::update(int index, const SeqListRow &row, bool keepActive)
{
    if (!isSequenceRow(index))
        return;
    SeqListRow &target = m_rows[static_cast<std::size_t>(index)];
    // Saved first, because the assignment below replaces the whole row, the active value included.
    const int16_t active = target.active;
    target = row;
    if (keepActive)
        target.active = active;
    rowChanged(index);
}

void SeqListModel::setActive(int index, int16_t active)
{
    if (!isSequenceRow(index))
        return;
    m_rows[static_cast<std::size_t>(index)].active = active;
    rowChanged(index);
}

void SeqListModel::rowChanged(int index)
{
    // One signal covers the row from column 0 to column 3, so the view asks again for its texts
    // and its check state together.
    emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
}

int SeqListModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below a cell, so a valid parent gets 0. An empty list still has 1 row.
    return parent.isValid() ? 0 : sequenceCount() + 1;
}

int SeqListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : detailColumn + 1;
}

QVariant SeqListModel::displayText(int row, int column) const
{
    if (!isSequenceRow(row))
        return column == nameColumn ? QVariant(newSequenceText) : QVariant();
    const SeqListRow &shown = m_rows[static_cast<std::size_t>(row)];
    switch (column) {
    case sendColumn:
        return m_kind == Kind::send ? QVariant(QStringLiteral("Send")) : QVariant();
    case nameColumn:
        return shown.name;
    case sequenceColumn:
        return shown.sequenceText;
    case detailColumn:
        return shown.detail;
    default:
        return {};
    }
}

QVariant SeqListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return displayText(row, index.column());
    case Qt::CheckStateRole:
        // Cells without a check state return an invalid value, which keeps the view from drawing a
        // box there. A positive active value shows as checked, 0 or less as unchecked.
        if (m_kind == Kind::receive && index.column() == nameColumn && isSequenceRow(row))
            return m_rows[static_cast<std::size_t>(row)].active > 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        if (!isSequenceRow(row))
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::FontRole:
        if (!isSequenceRow(row)) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == sendColumn ? QVariant(Qt::AlignCenter) : QVariant();
    case Qt::BackgroundRole:
        // The send cell reads as the button it is.
        if (index.column() == sendColumn && m_kind == Kind::send && isSequenceRow(row))
            return QApplication::palette().button();
        return {};
    default:
        return {};
    }
}

QVariant SeqListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case sendColumn:
        return QString();
    case nameColumn:
        return QStringLiteral("Name");
    case sequenceColumn:
        return QStringLiteral("Sequence");
    case detailColumn:
        return m_kind == Kind::send ? QStringLiteral("Mode") : QStringLiteral("Answer");
    default:
        return {};
    }
}

Qt::ItemFlags SeqListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_kind == Kind::receive && index.column() == nameColumn && isSequenceRow(index.row()))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool SeqListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The flag test also turns away the send pane and the new-sequence row, because flags makes
    // only the name cell of a stored receive row checkable.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    emit activeToggled(index.row(), value.value<Qt::CheckState>() == Qt::Checked ? 1 : 0);
    return true;
}
