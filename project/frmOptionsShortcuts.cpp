// The options dialog's fourth page: the grid of the control-character shortcuts.

#include "platform/widgets/NamedControls.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VirtualKey.h"
#include "project/frmOptions.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using Grid = ShortcutGridModel;

// The grid's first row is the model's row 1: the header row is the table's own header.
int tableRow(int row)
{
    return row - 1;
}

// Widths in twips for the columns before the shortcut column, which stretches over the remaining
// space. initShortcutGrid() indexes this array by column, so a column added there needs an entry
// here; the 0 belongs to the hidden tooltip column.
constexpr int columnWidths[] = { 450, 450, 600, 0, 700 };

} // namespace

void frmOptions::buildShortcutsPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    m_gridCtrlCharacters = named(
        new QTableWidget(Grid::rowCount - 1, Grid::columnCount, page), QStringLiteral("gridCtrlCharacters"));
    // Cell edits run in the shortcut model, so Qt's own cell editor stays off. With Tab navigation
    // off as well, Tab leaves the table instead of moving between cells.
    m_gridCtrlCharacters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridCtrlCharacters->setTabKeyNavigation(false);
    m_gridCtrlCharacters->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridCtrlCharacters->verticalHeader()->hide();
    m_gridCtrlCharacters->horizontalHeader()->setStretchLastSection(true);
    m_gridCtrlCharacters->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The table receives the key events and its viewport the mouse events, so the filter has to
    // sit on both.
    m_gridCtrlCharacters->installEventFilter(this);
    m_gridCtrlCharacters->viewport()->installEventFilter(this);
    layout->addWidget(m_gridCtrlCharacters, 1);
    layout->addWidget(new QLabel(
        QStringLiteral("Use combinations of Ctrl/Alt/Shift plus a regular key to define a new shortcut"),
        page));
}

// Creates the table items. refreshShortcutGrid() takes them from the table without a null check,
// so it must not run before this.
void frmOptions::initShortcutGrid()
{
    QTableWidget &grid = *m_gridCtrlCharacters;
    grid.setHorizontalHeaderLabels({ QStringLiteral("Dec"), QStringLiteral("Hex "), QStringLiteral("Char."),
        QString(), QStringLiteral("Editor"), QStringLiteral(" Shortcut") });
    grid.horizontalHeader()->setFont(font());
    for (int column = 0; column < Grid::shortcutColumn; ++column)
        grid.setColumnWidth(column, twipsToPixels(columnWidths[column], *this));
    grid.setColumnHidden(Grid::tooltipColumn, true);
    for (int row = 1; row < Grid::rowCount; ++row) {
        for (int column = 0; column < Grid::columnCount; ++column) {
            auto *item = new QTableWidgetItem;
            // These columns keep the text given here; the editor and shortcut columns change with
            // the model and are filled by refreshShortcutGrid().
            if (column <= Grid::tooltipColumn)
                item->setText(m_model.shortcuts.cellText(row, column));
            item->setToolTip(Grid::toolTip(row, column));
            grid.setItem(tableRow(row), column, item);
        }
    }
    refreshShortcutGrid();
}

void frmOptions::refreshShortcutGrid()
{
    QTableWidget &grid = *m_gridCtrlCharacters;
    const QPalette &colors = palette();
    for (int row = 1; row < Grid::rowCount; ++row) {
        const int code = Grid::rowToCharCode(row);
        // A negative code marks a row without a character; its two cells stay as they were
        // created.
        if (code < 0)
            continue;
        for (int column : { Grid::editorColumn, Grid::shortcutColumn }) {
            QTableWidgetItem *item = grid.item(tableRow(row), column);
            const QString text = m_model.shortcuts.cellText(row, column);
            if (item->text() != text)
                item->setText(text);
            const bool highlighted = m_model.shortcuts.cellHighlighted(row, column);
            // In the editor column code 126 is drawn normally and code 127 grey; a highlight takes
            // precedence over the grey.
            const bool grey = column == Grid::editorColumn && code >= 127;
            item->setBackground(colors.color(highlighted ? QPalette::Highlight : QPalette::Base));
            item->setForeground(highlighted ? colors.color(QPalette::HighlightedText)
                    : grey                  ? colors.color(QPalette::Disabled, QPalette::Text)
                                            : colors.color(QPalette::Text));
        }
    }
}

// Qt counts table rows from 0 and the model from 1, the reverse of tableRow(): a double click in
// table row 0 edits model row 1.
void frmOptions::gridDoubleClicked(int row, int column)
{
    m_model.shortcuts.beginCellEdit(row + 1, column);
    refreshShortcutGrid();
}

bool frmOptions::gridKeyPressed(const QKeyEvent &event)
{
    if (!m_model.shortcuts.editing())
        return false;
    const VirtualKeyPress press = virtualKeyFromEvent(event);
    if (m_model.shortcuts.keyDown(press.keyCode, press.modifiers))
        refreshShortcutGrid();
    // Escape and Tab keep their meaning in the dialog; every other key belongs to the edit, so
    // that neither the grid nor a button acts on a key meant as a shortcut.
    const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const int key = event.key();
    // Shift does not count as a modifier here, so Shift+Tab still moves the focus, while Ctrl+Tab
    // is kept for the edit.
    return !(plain && (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab));
}
