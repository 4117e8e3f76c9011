/*
 * Drives the send and receive sequence lists as a user would and checks what they raise, show and
 * measure. Two fixtures build and show a filled list before each test; key presses go to the inner
 * table view, clicks to its viewport, and signal spies record the requests that come back with
 * their row numbers. Cell contents are read from the model, column widths from the header of the
 * view. Spies count from their creation, so each is set up before the step it watches. Rows count
 * from 0, and the row after the last sequence stands for a new one.
 */
#include "tests/common/qstring_printer.h"
#include "ui/ReceiveSeqList.h"
#include "ui/SendSeqList.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// The list controls on their own: rows shown, requests raised by keys, clicks and the popup
// menu, and the new-sequence row that only offers edit and paste.
namespace {

// Reads the model, not the painted view, so a cell that is scrolled away or in a hidden column can
// be checked too. An invalid QVariant also turns into an empty string, so an empty result doesn't
// tell a blank cell from one without data.
QString cellText(const SeqList &list, int row, int column)
{
    return list.model().data(list.model().index(row, column), Qt::DisplayRole).toString();
}

// The width that shows every text of a column whole, as the view draws it.
int wholeTextWidth(const SeqList &list, int column)
{
    const QAbstractItemView &view = list.view();
    return view.sizeHintForColumn(column);
}

// Finds a popup menu action by its object name, without opening the menu. findChild gives null for
// an unknown name and the tests use the result at once, so the names here must change along with
// those in the control.
QAction *action(const SeqList &list, const char *name)
{
    return list.findChild<QAction *>(QLatin1String(name));
}

// Gives every test a fresh list of three sequences, rows 0 to 2, with the new-sequence row at 3.
// The third texts differ on purpose: empty, "R" and "RA" let the tests tell a row whose periodic
// sending can be started (1) from one where it can be stopped (2).
class SendList : public testing::Test
{
protected:
    SendList()
    {
        list.setObjectName(QStringLiteral("SendSeqList1"));
        list.addItem(QStringLiteral("Ping"), QStringLiteral("P i n g"), QString());
        list.addItem(QStringLiteral("Poll"), QStringLiteral("50 6F"), QStringLiteral("R"));
        list.addItem(QStringLiteral("Reset"), QStringLiteral("1B"), QStringLiteral("RA"));
        list.resize(400, 300);
        list.show();
        // The cell rectangles and column widths used by the tests mean something once the list is
        // laid out on a shown window, so the set-up waits for that.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.setFocus();
    }

    // Makes the row current first, because the keys act on the current row. The key goes to the
    // inner view, which has the focus when a user types, not to the list around it.
    void pressOn(int row, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        list.selectItem(int16_t(row));
        QTest::keyClick(&list.view(), Qt::Key(key), modifiers);
    }

    SendSeqList list;
};

// Holds one active and one inactive sequence (last argument 1 and 0), so both states of the check
// box are there from the start; the new-sequence row is row 2.
class ReceiveList : public testing::Test
{
protected:
    ReceiveList()
    {
        list.addItem(QStringLiteral("Ack"), QStringLiteral("06"), QStringLiteral("Ping"), 1);
        list.addItem(QStringLiteral("Nak"), QStringLiteral("15"), QString(), 0);
        list.resize(400, 300);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    ReceiveSeqList list;
};

} // namespace

TEST_F(SendList, showsEveryRowAndTheNewSequenceRowAfterThem)
{
    // Three sequences and the new-sequence row make 4.
    ASSERT_EQ(list.model().rowCount(), 4);
    EXPECT_EQ(cellText(list, 1, SeqListModel::nameColumn), QStringLiteral("Poll"));
    EXPECT_EQ(cellText(list, 1, SeqListModel::sequenceColumn), QStringLiteral("50 6F"));
    EXPECT_EQ(cellText(list, 2, SeqListModel::detailColumn), QStringLiteral("RA"));
    EXPECT_EQ(cellText(list, 3, SeqListModel::nameColumn), QStringLiteral("(new sequence)"));
    EXPECT_TRUE(cellText(list, 3, SeqListModel::sendColumn).isEmpty());
}

TEST_F(SendList, updatingARowChangesThatRowOnly)
{
    QSignalSpy changed(&list.model(), &QAbstractItemModel::dataChanged);
    list.updateItem(1, QStringLiteral("Poll"), QStringLiteral("50 6F"), QStringLiteral("RA"));
    // One signal whose first and last index both lie in row 1 means that the changed range covers
    // that row alone; a reset or a refill of the model would not pass.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(cellText(list, 1, SeqListModel::detailColumn), QStringLiteral("RA"));
    EXPECT_EQ(cellText(list, 0, SeqListModel::nameColumn), QStringLiteral("Ping"));
}

TEST_F(SendList, keysRaiseTheirRequestsForTheCurrentRow)
{
    // The signal is held by name because the signals differ in their parameters, so one table
    // couldn't hold pointers to them all.
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *signal;
        QList<QVariant> arguments;
    };
    // The cases share one list and all press on row 1. That works as long as a request leaves the
    // rows alone: were delete and cut to remove rows themselves, row 1 would be the new-sequence
    // row by the time Ctrl+Up is pressed, and no move would come.
    const std::vector<Case> cases = {
        { Qt::Key_Return, Qt::NoModifier, "editRequested", { 1 } },
        { Qt::Key_Delete, Qt::NoModifier, "deleteRequested", { 1 } },
        { Qt::Key_C, Qt::ControlModifier, "copyRequested", { 1 } },
        { Qt::Key_X, Qt::ControlModifier, "cutRequested", { 1 } },
        { Qt::Key_V, Qt::ControlModifier, "pasteRequested", { 1 } },
        { Qt::Key_Up, Qt::ControlModifier, "moveRequested", { 1, 0 } },
        { Qt::Key_Down, Qt::ControlModifier, "moveRequested", { 1, 2 } },
        { Qt::Key_Space, Qt::NoModifier, "sendRequested", { 1, 0 } },
    };
    for (const Case &c : cases) {
        // Builds the signature from the number of expected arguments: moveRequested and
        // sendRequested carry two, the others one. For "moveRequested" with { 1, 0 } it looks up
        // "moveRequested(int16_t,int16_t)". A signal whose parameters change is no longer found
        // and gives -1, which the next check catches before the index is used.
        const int signalIndex = list.metaObject()->indexOfSignal(QMetaObject::normalizedSignature(
            QByteArray(c.signal) + (c.arguments.size() == 2 ? "(int16_t,int16_t)" : "(int16_t)"))
                                                                     .constData());
        ASSERT_GE(signalIndex, 0) << c.signal;
        QSignalSpy spy(&list, list.metaObject()->method(signalIndex));
        pressOn(1, c.key, c.modifiers);
        ASSERT_EQ(spy.size(), 1) << c.signal;
        // The signal carries int16_t and the table int, so the values are compared as numbers, not
        // as variants.
        for (qsizetype i = 0; i < c.arguments.size(); ++i)
            EXPECT_EQ(spy[0][i].toInt(), c.arguments[i].toInt()) << c.signal;
    }
}

TEST_F(SendList, theNewSequenceRowOffersOnlyEditAndPaste)
{
    QSignalSpy edits(&list, &SeqList::editRequested);
    QSignalSpy pastes(&list, &SeqList::pasteRequested);
    QSignalSpy deletes(&list, &SeqList::deleteRequested);
    QSignalSpy cuts(&list, &SeqList::cutRequested);
    QSignalSpy copies(&list, &SeqList::copyRequested);
    QSignalSpy moves(&list, &SeqList::moveRequested);
    QSignalSpy sends(&list, &SendSeqList::sendRequested);
    for (int key : { Qt::Key_Delete, Qt::Key_Space })
        pressOn(3, key);
    for (int key : { Qt::Key_X, Qt::Key_C, Qt::Key_Up })
        pressOn(3, key, Qt::ControlModifier);
    // Row 2 is the last sequence; moving it down would put it behind the new-sequence row, so this
    // must raise nothing either.
    pressOn(2, Qt::Key_Down, Qt::ControlModifier);
    pressOn(3, Qt::Key_Return);
    pressOn(3, Qt::Key_V, Qt::ControlModifier);

    // The sum covers the keys pressed on row 3 and the Ctrl+Down on row 2.
    EXPECT_EQ(deletes.size() + cuts.size() + copies.size() + moves.size() + sends.size(), 0);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0][0].toInt(), 3);
    ASSERT_EQ(pastes.size(), 1);
    EXPECT_EQ(pastes[0][0].toInt(), 3);
    // The last key press left row 3 current, and the state and text of the actions follow the
    // current row.
    EXPECT_FALSE(action(list, "mnuSeqDelete")->isEnabled());
    EXPECT_EQ(action(list, "mnuSeqEdit")->text(), QStringLiteral("&New Sequence..."));
}

TEST_F(SendList, aClickOnTheSendCellSendsAndADoubleClickElsewhereEdits)
{
    QSignalSpy sends(&list, &SendSeqList::sendRequested);
    QSignalSpy edits(&list, &SeqList::editRequested);
    QTableView &view = list.view();
    // visualRect answers in coordinates of the viewport, so the clicks have to go to the viewport;
    // sent to the view itself they would be off by the headers.
    const QRect sendCell = view.visualRect(list.model().index(2, SeqListModel::sendColumn));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, sendCell.center());
    ASSERT_EQ(sends.size(), 1);
    EXPECT_EQ(sends[0][0].toInt(), 2);
    // The second argument tells the kind of sending: 0 for a single one, as with the space key, 1
    // to start and 2 to stop periodic sending.
    EXPECT_EQ(sends[0][1].toInt(), 0);

    const QRect nameCell = view.visualRect(list.model().index(0, SeqListModel::nameColumn));
    // A double click arrives after the press of its first click.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, nameCell.center());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, nameCell.center());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, nameCell.center());
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0][0].toInt(), 0);
}

TEST_F(SendList, periodicSendingIsStartedOrStoppedAsTheRowShowsIt)
{
    QSignalSpy sends(&list, &SendSeqList::sendRequested);
    list.selectItem(1);
    EXPECT_TRUE(action(list, "mnuSeqStartPeriodic")->isEnabled());
    EXPECT_FALSE(action(list, "mnuSeqStopPeriodic")->isEnabled());
    action(list, "mnuSeqStartPeriodic")->trigger();
    list.selectItem(2);
    EXPECT_FALSE(action(list, "mnuSeqStartPeriodic")->isEnabled());
    // A disabled QAction ignores trigger(), so the second request counted below also proves that
    // stopping is enabled for row 2.
    action(list, "mnuSeqStopPeriodic")->trigger();
    ASSERT_EQ(sends.size(), 2);
    EXPECT_EQ(sends[0][1].toInt(), 1);
    EXPECT_EQ(sends[1][0].toInt(), 2);
    EXPECT_EQ(sends[1][1].toInt(), 2);
}

TEST_F(SendList, theUsersSelectionIsReportedAndTheProgramsIsNot)
{
    QSignalSpy selections(&list, &SeqList::selectionChanged);
    // Selecting, clearing and refilling are the program's doing and must stay silent; otherwise a
    // refresh would look like a choice of the user's.
    list.selectItem(2);
    list.clearList();
    list.addItem(QStringLiteral("Ping"), QString(), QString());
    EXPECT_EQ(selections.size(), 0);
    const QRect cell = list.view().visualRect(list.model().index(0, SeqListModel::nameColumn));
    QTest::mouseClick(list.view().viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections[0][0].toInt(), 0);
}

// The focus coming by key or with the window gives the keys a row to act on; that is no choice
// of the user's, so nothing is reported until the user moves.
TEST_F(SendList, theFocusArrivingMakesTheFirstRowCurrentWithoutReportingIt)
{
    QWidget window;
    auto *other = new QLineEdit(&window);
    // A second list is needed because the fixture's own has already been given the focus in its
    // set-up. It is created after the line edit, since Tab follows the order of creation.
    auto *fresh = new SendSeqList(&window);
    fresh->addItem(QStringLiteral("Ping"), QString(), QString());
    fresh->addItem(QStringLiteral("Poll"), QString(), QString());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Parks the focus outside the list, so that the current row is still -1 and the Tab below is
    // what brings the focus in.
    other->setFocus();
    ASSERT_EQ(fresh->currentRow(), -1);
    QSignalSpy selections(fresh, &SeqList::selectionChanged);
    QSignalSpy edits(fresh, &SeqList::editRequested);

    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_TRUE(fresh->view().hasFocus());
    EXPECT_EQ(fresh->currentRow(), 0);
    EXPECT_EQ(selections.size(), 0);
    QTest::keyClick(&fresh->view(), Qt::Key_Return);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0][0].toInt(), 0);
    // This is the user's first own move, from row 0 to 1, and so the first one reported.
    QTest::keyClick(&fresh->view(), Qt::Key_Down);
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections[0][0].toInt(), 1);
}

TEST_F(SendList, aRefreshKeepsTheCurrentRowAndADisabledListRaisesNothing)
{
    list.selectItem(2);
    // The position is taken before the list is cleared, as the rows it refers to go with the
    // clearing.
    const int16_t position = list.savePosition();
    list.clearList();
    for (const char *name : { "A", "B", "C", "D" })
        list.addItem(QLatin1String(name), QString(), QString());
    list.restorePosition(position);
    // The position is a row number, not a name: row 2 was "Reset" and is "C" after the refill.
    EXPECT_EQ(list.currentRow(), 2);

    list.setListEnabled(false);
    QSignalSpy edits(&list, &SeqList::editRequested);
    QTest::keyClick(&list.view(), Qt::Key_Return);
    EXPECT_EQ(edits.size(), 0);
    EXPECT_FALSE(list.listEnabled());
}

// The send button and the flags take what their texts need, the name a share, and the
// sequence the rest: at any width the sequence gets the most and its heading fits; a column the
// user sized keeps its width.
TEST_F(SendList, theSequenceColumnTakesTheRoomTheOthersLeave)
{
    QHeaderView &header = *list.view().horizontalHeader();
    // Measured in the header's font, which need not be the font of the cells.
    const int heading = header.fontMetrics().horizontalAdvance(QStringLiteral("Sequence"));
    for (int width : { 260, 450, 900 }) {
        list.resize(width, 300);
        QCoreApplication::processEvents();
        SCOPED_TRACE(width);
        const int sequence = header.sectionSize(SeqListModel::sequenceColumn);
        EXPECT_GT(sequence, header.sectionSize(SeqListModel::nameColumn));
        EXPECT_GT(sequence, heading);
        EXPECT_GE(header.sectionSize(SeqListModel::sendColumn),
            list.view().fontMetrics().horizontalAdvance(QStringLiteral("Send")));
        EXPECT_GE(header.sectionSize(SeqListModel::detailColumn),
            header.fontMetrics().horizontalAdvance(QStringLiteral("Mode")));
        // The columns together fill the viewport exactly: no strip stays empty and no sideways
        // scrolling is needed.
        EXPECT_EQ(header.length(), list.view().viewport()->width());
    }
    header.resizeSection(SeqListModel::nameColumn, 77); // as a drag of the user's does
    list.resize(600, 300);
    QCoreApplication::processEvents();
    // The dragged width outlives a later resize. This comes after the loop, since from here on the
    // name column no longer adapts.
    EXPECT_EQ(header.sectionSize(SeqListModel::nameColumn), 77);
}

// The name takes the width of the longest name, up to a share of the pane, so that the sequence
// keeps the rest; it follows the names as they come, change and go.
TEST_F(SendList, theNameColumnShowsTheLongestNameUpToAShareOfThePane)
{
    QHeaderView &header = *list.view().horizontalHeader();
    // Both widths are asked for anew at each use, as they change with the names and with the pane.
    const auto nameWidth = [&] { return header.sectionSize(SeqListModel::nameColumn); };
    const auto wholeNameWidth = [&] { return wholeTextWidth(list, SeqListModel::nameColumn); };
    list.resize(450, 300);
    QCoreApplication::processEvents();
    // The width at 450 pixels with short names, compared again at the end once the long names have
    // gone.
    const int shortNames = nameWidth();
    ASSERT_GE(shortNames, wholeNameWidth());

    // The same name appears at 450 and at 260 pixels, whole in the first and cut in the second, so
    // it is the share of the pane that limits it, not a fixed width.
    const struct
    {
        const char *what;
        QString name;
        int paneWidth;
        bool whole;
    } cases[] = {
        { "a long name in a common pane", QStringLiteral("ATI3 - firmware version"), 450, true },
        { "a longer one in a wide pane", QStringLiteral("+++ - back to command mode (escape)"), 900, true },
        { "a name longer than the share", QStringLiteral("Read holding registers 40001 to 40125"), 450,
            false },
        { "a long name in a narrow pane", QStringLiteral("ATI3 - firmware version"), 260, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the name in row 1, so one long name at a time decides the width.
        list.updateItem(1, c.name, QStringLiteral("50 6F"), QStringLiteral("R"));
        list.resize(c.paneWidth, 300);
        QCoreApplication::processEvents();
        const int room = list.view().viewport()->width();
        if (c.whole)
            EXPECT_GE(nameWidth(), wholeNameWidth());
        else
            EXPECT_LT(nameWidth(), wholeNameWidth());
        // The sequence keeps a good part of what the send button and the flags leave, and no
        // column goes past the pane.
        const int textRoom = room - header.sectionSize(SeqListModel::sendColumn)
            - header.sectionSize(SeqListModel::detailColumn);
        // With 350 pixels left for name and sequence, the sequence must get at least 140, which
        // leaves the name at most 210.
        EXPECT_GE(header.sectionSize(SeqListModel::sequenceColumn), textRoom * 2 / 5);
        EXPECT_EQ(header.length(), room);
    }

    // Back to the width at which shortNames was measured; at another one the comparison would mean
    // nothing.
    list.resize(450, 300);
    list.updateItem(1, QStringLiteral("Poll"), QStringLiteral("50 6F"), QStringLiteral("R"));
    QCoreApplication::processEvents();
    EXPECT_EQ(nameWidth(), shortNames) << "the long name went";
    list.addItem(QStringLiteral("ATI3 - firmware version"), QString(), QString());
    // No events are processed between adding and measuring: the column has to follow the new name
    // at once.
    EXPECT_GE(nameWidth(), wholeNameWidth()) << "a long name came";
    list.clearList();
    // The width without any sequence equals the one with "Ping", "Poll" and "Reset", so short
    // names don't narrow or widen the column.
    EXPECT_EQ(nameWidth(), shortNames) << "every name went";
}

TEST_F(ReceiveList, rowsShowTheAnswerAndTheActiveValue)
{
    EXPECT_EQ(cellText(list, 0, SeqListModel::detailColumn), QStringLiteral("Ping"));
    // The check box belongs to the name column and is read through its own role, apart from the
    // text.
    const auto checkState = [this](int row) {
        return list.model().data(list.model().index(row, SeqListModel::nameColumn), Qt::CheckStateRole);
    };
    EXPECT_EQ(checkState(0).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(checkState(1).value<Qt::CheckState>(), Qt::Unchecked);
    // The new-sequence row gives no check state at all, which is what keeps a view from drawing a
    // box there.
    EXPECT_FALSE(checkState(2).isValid());
    // The send column is hidden, not left out, so the column numbers are the same in both kinds of
    // list.
    EXPECT_TRUE(list.view().isColumnHidden(SeqListModel::sendColumn));
}

// The receive name shows whole beside its active box, and so does the name of the answer.
TEST_F(ReceiveList, longNamesAndAnswersShowWhole)
{
    list.updateItem(0, QStringLiteral("NO DIALTONE - no line"), QStringLiteral("06"),
        QStringLiteral("ATI3 - firmware version"));
    list.resize(600, 300);
    QCoreApplication::processEvents();
    const QHeaderView &header = *list.view().horizontalHeader();
    for (int column : { int(SeqListModel::nameColumn), int(SeqListModel::detailColumn) })
        EXPECT_GE(header.sectionSize(column), wholeTextWidth(list, column)) << column;
    // Even with both neighbours shown whole, the sequence keeps a quarter of the room, a little
    // under 150 pixels in a list 600 wide.
    EXPECT_GE(header.sectionSize(SeqListModel::sequenceColumn), list.view().viewport()->width() / 4);
}

TEST_F(ReceiveList, theCheckBoxSpaceAndThePopupSwitchASequenceAndKeepTheRowInStep)
{
    // Two changes in opposite directions follow: row 1 is switched on through the model, as a
    // click on its box does, then row 0 is switched off by the space key. Each must be reported
    // with its row and new value, and the model must hold the same.
    QSignalSpy changes(&list, &ReceiveSeqList::activeChanged);
    list.model().setData(list.model().index(1, SeqListModel::nameColumn), Qt::Checked, Qt::CheckStateRole);
    list.selectItem(0);
    QTest::keyClick(&list.view(), Qt::Key_Space);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0][0].toInt(), 1);
    EXPECT_EQ(changes[0][1].toInt(), 1);
    EXPECT_EQ(changes[1][0].toInt(), 0);
    EXPECT_EQ(changes[1][1].toInt(), 0);
    EXPECT_EQ(list.model().row(0).active, 0);
    EXPECT_EQ(list.model().row(1).active, 1);

    // An update from the program leaves the value the user set.
    list.updateItem(1, QStringLiteral("Nak"), QStringLiteral("15"), QStringLiteral("Poll"));
    // updateItem, unlike addItem, takes no active value, so the 1 set above has to survive while
    // the answer changes to "Poll".
    EXPECT_EQ(list.model().row(1).active, 1);
    EXPECT_EQ(cellText(list, 1, SeqListModel::detailColumn), QStringLiteral("Poll"));
}
