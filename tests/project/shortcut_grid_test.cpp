// The control-character shortcut page: the grid's rows, what a double click and a key do to a
// cell, the keys refused, the moves of a combination or a letter from one character to another,
// and the page in the options dialog with keys as the keyboard sends them.

#include "platform/InternalErrorReporter.h"
#include "platform/fakes/FakeInternalErrorReporter.h"
#include "project/ShortcutGridModel.h"
#include "project/frmOptions.h"
#include "sequence/InternalError.h"
#include "tests/project/options_test_support.h"

#include <QTabBar>
#include <QTableWidget>
#include <QTest>

using namespace optionstest;
using Grid = ShortcutGridModel;

namespace {

// The modifiers are bits and are joined with |, so Shift+Ctrl is 3. The same numbers appear in the
// stored shortcut text checked in the last case.
constexpr int16_t shift = 1;
constexpr int16_t ctrl = 2;
constexpr int16_t alt = 4;

// Drives the grid model without a window. The base class is set up first, then the grid is loaded
// from the shortcut table, so a case starts from the default shortcuts. Cells are addressed by
// character code and column, and row() does the conversion; a code without a row raises an
// internal error there.
class ShortcutGrid : public OptionsTest
{
protected:
    ShortcutGrid() { grid.load(modShortcutManagement::controlCharShortcutTable()); }

    static int row(int code) { return Grid::charCodeToRow(code); }
    QString shortcutOf(int code) const { return grid.cellText(row(code), Grid::shortcutColumn); }
    QString letterOf(int code) const { return grid.cellText(row(code), Grid::editorColumn); }

    // Double-clicks the cell and presses the key in it.
    void press(int code, int column, int16_t keyCode, int16_t modifiers)
    {
        // If the edit does not start, this leaves press() without sending the key. The answer of
        // keyDown is not checked here, so the cases judge the outcome by the cell texts.
        ASSERT_TRUE(grid.beginCellEdit(row(code), column));
        grid.keyDown(keyCode, modifiers);
    }

    Grid grid;
};

} // namespace

TEST_F(ShortcutGrid, rowsMapToCodesBothWays)
{
    // Codes 0 to 31 sit one row below their number. From 127 on the distance is 93: 127 is in row
    // 34 and 255 in row 162.
    const std::pair<int, int> rows[]
        = { { 0, 1 }, { 2, 3 }, { 31, 32 }, { 127, 34 }, { 128, 35 }, { 255, 162 } };
    for (const auto &[code, gridRow] : rows) {
        EXPECT_EQ(Grid::charCodeToRow(code), gridRow) << code;
        EXPECT_EQ(Grid::rowToCharCode(gridRow), code) << code;
    }
    // Rows 0 and 33 lie inside the grid but carry no character, and 163 is one past the last row.
    // Asking for their code is allowed and gives -1.
    for (int noCode : { -1, 0, 33, 163 })
        EXPECT_EQ(Grid::rowToCharCode(noCode), -1) << noCode;

    // The fake has to be installed before the call that fails, so that the report lands in it.
    // Code 32 lies in the gap between 31 and 127; unlike a row without a code, it is an internal
    // error and throws.
    FakeInternalErrorReporter reporter;
    ScopedInstall<InternalErrorReporter> installed(reporter);
    EXPECT_THROW(Grid::charCodeToRow(32), InternalErrorException);
    ASSERT_EQ(reporter.reports.size(), 1);
    EXPECT_TRUE(reporter.reports[0].contains(QStringLiteral("illegal CharInteger")));
    EXPECT_TRUE(reporter.reports[0].contains(QStringLiteral("1003 in module frmOptions")));
}

TEST_F(ShortcutGrid, cellsShowTheDefaultTableAndTheCharacters)
{
    EXPECT_EQ(shortcutOf(10), QStringLiteral("Shift+Ctrl+Enter"));
    EXPECT_EQ(letterOf(10), QStringLiteral("n"));
    EXPECT_EQ(shortcutOf(13), QStringLiteral("Ctrl+Enter"));
    EXPECT_EQ(letterOf(13), QStringLiteral("r"));
    EXPECT_EQ(grid.cellText(row(2), 2), QStringLiteral("STX"));
    EXPECT_EQ(grid.cellText(row(2), Grid::tooltipColumn), QStringLiteral("STX (Start of text)"));
    // Columns 0 to 2 show the code in decimal, in hex and as a character. 128 is hex 80 and
    // appears as the euro sign, its meaning in Windows code page 1252.
    EXPECT_EQ(grid.cellText(row(128), 0), QStringLiteral("128"));
    EXPECT_EQ(grid.cellText(row(128), 1), QStringLiteral("80"));
    EXPECT_EQ(grid.cellText(row(128), 2), QString(QChar(0x20AC)));
    EXPECT_EQ(grid.cellText(row(128), Grid::tooltipColumn), QStringLiteral("ASCII code 128 (HEX 80)"));
    EXPECT_EQ(Grid::toolTip(row(2), Grid::editorColumn),
        QStringLiteral("STX (Start of text) - Double click to enter new editor character (A - z)"));
    EXPECT_EQ(Grid::toolTip(row(200), Grid::editorColumn),
        QStringLiteral("ASCII code 200 (HEX C8)- Editor character not to define"));
    EXPECT_EQ(Grid::toolTip(0, Grid::shortcutColumn), QString());
}

TEST_F(ShortcutGrid, aCombinationGivesItsLetterToAControlCharacterWithoutOne)
{
    // The letter follows from the key and Shift: A with Ctrl gives a small a, and with Shift added
    // a capital A. Both can be held at once, because the combinations and the letters differ.
    press(2, Grid::shortcutColumn, 'A', ctrl);
    EXPECT_EQ(shortcutOf(2), QStringLiteral("Ctrl+A"));
    EXPECT_EQ(letterOf(2), QStringLiteral("a"));

    press(3, Grid::shortcutColumn, 'A', ctrl | shift);
    EXPECT_EQ(shortcutOf(3), QStringLiteral("Shift+Ctrl+A"));
    EXPECT_EQ(letterOf(3), QStringLiteral("A"));

    // The letter a is taken: the combination alone moves.
    press(4, Grid::shortcutColumn, 'A', alt);
    EXPECT_EQ(shortcutOf(4), QStringLiteral("Alt+A"));
    EXPECT_EQ(letterOf(4), QString());
    EXPECT_EQ(letterOf(2), QStringLiteral("a"));
}

TEST_F(ShortcutGrid, combinationsAndLettersMoveFromTheCharacterThatHadThem)
{
    // A combination belongs to one character at a time. Entering Ctrl+B for 200 empties the
    // shortcut of 2, and the lookup by key and modifiers then finds 200.
    press(2, Grid::shortcutColumn, 'B', ctrl);
    press(200, Grid::shortcutColumn, 'B', ctrl);
    EXPECT_EQ(shortcutOf(2), QString());
    EXPECT_EQ(shortcutOf(200), QStringLiteral("Ctrl+B"));
    EXPECT_EQ(modShortcutManagement::findShortcutCharacter(grid.working(), 'B', ctrl), 200);

    // A letter typed into the editor column is taken away from its former owner. This differs from
    // a letter that merely comes along with a combination, which is left out when another
    // character has it.
    press(5, Grid::editorColumn, 'X', 0);
    press(6, Grid::editorColumn, 'X', 0);
    EXPECT_EQ(letterOf(5), QString());
    EXPECT_EQ(letterOf(6), QStringLiteral("x"));
    // Letters compare with their case: X is another letter than x.
    press(7, Grid::editorColumn, 'X', shift);
    EXPECT_EQ(letterOf(6), QStringLiteral("x"));
    EXPECT_EQ(letterOf(7), QStringLiteral("X"));
}

TEST_F(ShortcutGrid, keysThatMakeNoShortcutAreIgnoredAndTheEditGoesOn)
{
    // A combination needs Ctrl or Alt together with an accepted key: X alone or with Shift is
    // refused, and so is a modifier key by itself.
    const std::tuple<const char *, int16_t, int16_t> refused[] = {
        { "Ctrl+F5", 116, ctrl },
        { "Ctrl+semicolon", 186, ctrl },
        { "Shift+X", 'X', shift },
        { "X", 'X', 0 },
        { "Ctrl alone", 17, ctrl },
        { "Ctrl+Alt alone", 18, ctrl | alt },
        { "Ctrl and a key without a code", 0, ctrl },
    };
    // The edit is started once for the whole loop. A refused key that ended it would make the
    // checks for editing and for the prompt fail.
    ASSERT_TRUE(grid.beginCellEdit(row(2), Grid::shortcutColumn));
    for (const auto &[what, keyCode, modifiers] : refused) {
        EXPECT_FALSE(grid.keyDown(keyCode, modifiers)) << what;
        EXPECT_TRUE(grid.editing()) << what;
        EXPECT_EQ(grid.cellText(row(2), Grid::shortcutColumn), QStringLiteral("Press new key combination..."))
            << what;
    }
    // The prompt is shown in the cell but never enters the working table, which still equals the
    // defaults while the edit is open.
    EXPECT_EQ(modShortcutManagement::shortcutsToString(grid.working()), defaultShortcuts);

    // Letters for the editor column: Ctrl and keys other than A to Z are refused.
    ASSERT_TRUE(grid.beginCellEdit(row(2), Grid::editorColumn));
    EXPECT_EQ(grid.cellText(row(2), Grid::editorColumn), QStringLiteral("Char?"));
    for (const auto &[keyCode, modifiers] :
        { std::pair<int16_t, int16_t> { 'Q', ctrl }, { '5', 0 }, { 186, 0 } })
        EXPECT_FALSE(grid.keyDown(keyCode, modifiers)) << keyCode;
    EXPECT_TRUE(grid.editing());
}

TEST_F(ShortcutGrid, deleteClearsTheShortcutAndKeepsEditingButEndsALetterEdit)
{
    press(13, Grid::shortcutColumn, 46, 0);
    EXPECT_EQ(shortcutOf(13), QString());
    EXPECT_TRUE(grid.editing());
    // This calls keyDown directly, since press() would begin a new edit and hide whether the old
    // one was still open after the deletion.
    grid.keyDown('Q', ctrl);
    EXPECT_EQ(shortcutOf(13), QStringLiteral("Ctrl+Q"));
    EXPECT_FALSE(grid.editing());
    EXPECT_EQ(letterOf(13), QStringLiteral("r")) << "a character keeps its letter";

    // In the editor column, clearing finishes the edit at once, so another letter needs a new
    // double click.
    press(10, Grid::editorColumn, 8, 0);
    EXPECT_EQ(letterOf(10), QString());
    EXPECT_FALSE(grid.editing());
    EXPECT_EQ(letterOf(13), QStringLiteral("r"));
}

TEST_F(ShortcutGrid, doubleClicksOutsideTheTwoEditableColumnsStartNoEdit)
{
    // Rows 0 and 33 have no character to edit. Row 3 belongs to code 2 and is refused here because
    // of its columns, 0 and 2.
    for (const auto &[gridRow, column] : { std::pair { 0, 5 }, { 33, 5 }, { 33, 4 }, { 3, 2 }, { 3, 0 } }) {
        EXPECT_FALSE(grid.beginCellEdit(gridRow, column)) << gridRow << "," << column;
        EXPECT_FALSE(grid.editing());
    }
    // Code 128 is beyond the control characters, so its letter cell refuses with a message, while
    // the shortcut cell of the same row opens.
    EXPECT_FALSE(grid.beginCellEdit(row(128), Grid::editorColumn));
    EXPECT_EQ(takeMessages(),
        QStringList { QStringLiteral(
            "The editor character can only be set for control characters (ASCII code < 32)") });
    EXPECT_TRUE(grid.beginCellEdit(row(128), Grid::shortcutColumn));
}

// The page in the dialog: keys as the keyboard sends them, and OK or Cancel.
TEST_F(ShortcutGrid, thePageTakesKeysFromTheKeyboardAndOkHandsTheTableOver)
{
    frmOptions dialog(nullptr);
    dialog.show();
    dialog.openOnTab(4);
    auto *table = control<QTableWidget>(dialog, QStringLiteral("gridCtrlCharacters"));
    // The table leaves out row 0 of the model, hence the minus one wherever a model row is used to
    // find a table item.
    EXPECT_EQ(table->rowCount(), Grid::rowCount - 1);
    EXPECT_TRUE(table->isColumnHidden(Grid::tooltipColumn));
    EXPECT_EQ(table->item(row(10) - 1, Grid::shortcutColumn)->text(), QStringLiteral("Shift+Ctrl+Enter"));
    // The pointer is kept across the edits below, so the page has to change the text of its items
    // in place. Replacing an item in a QTableWidget deletes the old one.
    QTableWidgetItem *stx = table->item(row(2) - 1, Grid::shortcutColumn);
    const auto doubleClick = [&](QTableWidgetItem *item) {
        // Only a row scrolled into view has a rectangle inside the viewport that a click can hit.
        // Mouse events go to the viewport, keys to the table itself.
        table->scrollToItem(item);
        // The grid takes its size from the layout of its page once that page is shown.
        QCoreApplication::processEvents();
        // As the desktop sends a double click: a click, then the double click.
        const QPoint centre = table->visualItemRect(item).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, centre);
    };

    doubleClick(stx);
    EXPECT_EQ(stx->text(), QStringLiteral("Press new key combination..."));
    QTest::keyClick(table, Qt::Key_Semicolon, Qt::ControlModifier);
    QTest::keyClick(table, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(stx->text(), QStringLiteral("Press new key combination..."));
    // Ctrl+Enter moves from CR; the key does not reach the dialog's buttons.
    QTest::keyClick(table, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(stx->text(), QStringLiteral("Ctrl+Enter"));
    EXPECT_EQ(table->item(row(13) - 1, Grid::shortcutColumn)->text(), QString());
    EXPECT_TRUE(dialog.isVisible());

    doubleClick(table->item(row(2) - 1, Grid::editorColumn));
    QTest::keyClick(table, Qt::Key_S, Qt::ShiftModifier);
    EXPECT_EQ(table->item(row(2) - 1, Grid::editorColumn)->text(), QStringLiteral("S"));

    click(dialog, QStringLiteral("cmdOK"));
    // The lookup without a table argument shows that OK passed the edits on to the program's own
    // table.
    EXPECT_EQ(modShortcutManagement::findShortcutCharacter(13, ctrl), 2);
    // The text holds groups of four: code, modifiers, key, letter. So 2,2,13,S is Ctrl+Enter with
    // the letter S for STX, and 10,3,13,n is Shift+Ctrl+Enter. Code 13 lost its combination to 2
    // and is written with zeros, but keeps its r.
    EXPECT_EQ(stored("Edit", "Usershortcuts"), QStringLiteral("2,2,13,S,10,3,13,n,13,0,0,r,"));
}
