#include "ui/SeqListColumns.h"

#include "ui/SeqListModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace {

// How wide a text column is: at least a share of the pane, held between a fewest and a most
// number of characters; wider for its widest text, up to a larger share of the room the columns
// of text have (the pane less the send button and the flags), so that the sequence keeps the
// rest.
struct ColumnShares
{
    double least;
    int fewest;
    int most;
    double largest;
};
constexpr ColumnShares sendName { 0.25, 6, 24, 0.6 };
constexpr ColumnShares receiveName { 0.3, 6, 24, 0.45 };
constexpr ColumnShares answer { 0.18, 6, 20, 0.25 };

} // namespace

void SeqListColumns::TextWidths::insert(int first, int count)
{
    rows.insert(rows.begin() + first, std::size_t(count), 0);
}

void SeqListColumns::TextWidths::remove(int first, int count)
{
    rows.erase(rows.begin() + first, rows.begin() + first + count);
    widest = rows.empty() ? 0 : *std::max_element(rows.begin(), rows.end());
}

void SeqListColumns::TextWidths::set(int row, int width)
{
    int &stored = rows.at(std::size_t(row));
    const bool wasWidest = stored == widest;
    stored = width;
    if (width >= widest)
        widest = width;
    else if (wasWidest)
        widest = *std::max_element(rows.begin(), rows.end());
}

SeqListColumns::SeqListColumns(QTableView &view, SeqListModel &model)
    : QObject(&view)
    , m_view(view)
    , m_model(model)
    , m_viewport(view.viewport())
{
    QHeaderView &header = *view.horizontalHeader();
    header.setSectionResizeMode(SeqListModel::sequenceColumn, QHeaderView::Stretch);
    connect(&header, &QHeaderView::sectionResized, this, [this](int column) {
        if (!m_fitting && (column == SeqListModel::nameColumn || column == SeqListModel::detailColumn))
            m_userSized = true;
    });
    // The model inserts and removes sequence rows only; the new-sequence row stays last.
    connect(
        &model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            m_names.insert(first, last - first + 1);
            m_details.insert(first, last - first + 1);
            measure(first, last);
        });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        m_names.remove(first, last - first + 1);
        m_details.remove(first, last - first + 1);
        fit();
    });
    connect(&model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &to) { measure(from.row(), to.row()); });
    m_viewport->installEventFilter(this);
    fit();
}

bool SeqListColumns::eventFilter(QObject *watched, QEvent *event)
{
    // Compared with the viewport met at the start: the view may be ending when its viewport
    // ends.
    if (watched == m_viewport && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

void SeqListColumns::measure(int first, int last)
{
    const int names = m_names.widest;
    const int details = m_details.widest;
    const QFontMetrics text = m_view.fontMetrics();
    // The send pane's flags column is as wide as its heading, whatever the flags.
    const bool answers = m_model.kind() == SeqListModel::Kind::receive;
    for (int row = first; row <= std::min(last, m_model.sequenceCount() - 1); ++row) {
        const SeqListRow &shown = m_model.row(row);
        m_names.set(row, text.horizontalAdvance(shown.name));
        if (answers)
            m_details.set(row, text.horizontalAdvance(shown.detail));
    }
    if (m_names.widest != names || m_details.widest != details)
        fit();
}

void SeqListColumns::fit()
{
    if (m_userSized)
        return;
    QScopedValueRollback<bool> fitting(m_fitting, true);
    const QFontMetrics text = m_view.fontMetrics();
    const int character = text.averageCharWidth();
    const int padding = 2 * character;
    const int room = m_view.viewport()->width();
    const bool send = m_model.kind() == SeqListModel::Kind::send;
    const int button = text.horizontalAdvance(QStringLiteral("Send")) + padding;
    const int flags
        = m_view.horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Mode")) + padding;
    const int textRoom = send ? room - button - flags : room;
    const auto width = [&](int widest, const ColumnShares &shares) {
        const int least
            = std::clamp(int(room * shares.least), shares.fewest * character, shares.most * character);
        return std::clamp(widest + padding, least, std::max(least, int(textRoom * shares.largest)));
    };

    QHeaderView &columns = *m_view.horizontalHeader();
    columns.resizeSection(SeqListModel::sendColumn, button);
    if (send) {
        columns.resizeSection(SeqListModel::nameColumn, width(m_names.widest, sendName));
        columns.resizeSection(SeqListModel::detailColumn, flags);
    } else {
        // The name shares its cell with the active box.
        const int box = m_view.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &m_view) + padding;
        columns.resizeSection(SeqListModel::nameColumn, width(m_names.widest + box, receiveName));
        columns.resizeSection(SeqListModel::detailColumn, width(m_details.widest, answer));
    }
}
