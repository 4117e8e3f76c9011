/*
 * Drives the loaded main window through its tabs, menu items, keys and editor dialogs, and checks
 * the two sequence panes, the caption and the state of Save. Most tests start from a project that
 * the fixture writes to a temporary folder and opens again, so the rows shown come from the file.
 * Menu items for files act at once, while the editors wait as a pending command until
 * executeToolbarCommand runs it. Message boxes and file dialogs are answered from scripts that a
 * test must fill before it triggers the command.
 */
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "project/ProjectLifeCycle.h"
#include "tests/ui/ui_test_support.h"
#include "ui/ProgramWindows.h"
#include "ui/ReceiveSeqList.h"
#include "ui/SendSeqList.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

// The loaded main window with its sequence list panes, File and Edit menus and the pending
// commands of the projects and editors, driven through its controls by their object names.
namespace {

using namespace uitest;

// Holds the communication objects and the window for one test. The members are declared in the
// order they need each other: main is built from pump and communication, and C++ initializes
// members in the order of declaration.
class MainWindowLists : public UiTest
{
protected:
    MainWindowLists()
    {
        // The channel objects are created before the window is loaded. The pane pointers can only
        // be looked up after loading, and findChild gives null for a name that doesn't exist.
        communication.createChannelObjects();
        windows.loadMainWindow();
        window = windows.mainWindow();
        sendList = window->findChild<SendSeqList *>(QStringLiteral("SendSeqList1"));
        receiveList = window->findChild<ReceiveSeqList *>(QStringLiteral("ReceiveSeqList1"));
        tabs = window->findChild<QTabBar *>(QStringLiteral("tsTabCommunication"));
        // The window is the main-window service now; the recording one of the fixture is not.
        EXPECT_EQ(&MainWindowServices::current(), window);
    }

    ~MainWindowLists() override
    {
        // The window goes first, while the objects it works with still exist. The two settings
        // live outside the fixture and are changed by choosing a tab, so they are put back for the
        // next test.
        windows.unloadMainWindow();
        ProgramSettings::commTabIndex = 0;
        modSequenceManagement::sequenceEditMode = 0;
    }

    QAction *menuItem(const char *name) const { return window->findChild<QAction *>(QLatin1String(name)); }

    // Goes by the count of sequences, so the row for a new sequence at the end of a pane is left
    // out.
    QStringList rows(const SeqList &list, int column) const
    {
        QStringList texts;
        for (int row = 0; row < list.model().sequenceCount(); ++row)
            texts.append(list.model().data(list.model().index(row, column), Qt::DisplayRole).toString());
        return texts;
    }

    // A saved project of three send and two receive sequences; the lists are empty afterwards.
    QString savedProject()
    {
        // The answer of a receive sequence is the zero-based index of a send sequence, or -1 for
        // none: "Ping seen" has 1 and so answers with "Pong", not "Ping".
        addSend(QStringLiteral("Ping"), { 0x50, 0x0D });
        addSend(QStringLiteral("Pong"), { 0x51, 0x0D });
        addSend(QStringLiteral("Reset"), { 0x1B });
        addReceive(QStringLiteral("Ping seen"), 1, { 0x50, 0x0D });
        addReceive(QStringLiteral("Anything"), -1, { -63 });
        int16_t version = 0;
        EXPECT_TRUE(ProgramSettings::saveProjectFile(
            folder.path() + QLatin1Char('/'), QStringLiteral("Demo"), version));
        // Emptying the lists after saving makes sure that what a test sees later was read from the
        // file.
        ProgramSettings::newProject();
        return folder.filePath(QStringLiteral("Demo.ptp"));
    }

    QtEventPump pump;
    MdCommunication communication;
    ScopedInstall<MdCommunication> installedCommunication { communication };
    MdMain main { pump, communication };
    ScopedInstall<MdMain> installedMain { main };
    QTemporaryDir folder;
    ProgramWindows windows;
    frmMain *window = nullptr;
    SendSeqList *sendList = nullptr;
    ReceiveSeqList *receiveList = nullptr;
    QTabBar *tabs = nullptr;
};

} // namespace

TEST_F(MainWindowLists, anOpenedProjectShowsEverySequenceInTheRepresentationOfTheTabChosen)
{
    ASSERT_NE(sendList, nullptr);
    ASSERT_NE(receiveList, nullptr);
    ASSERT_TRUE(windows.openProject(savedProject(), false, false));
    EXPECT_EQ(rows(*sendList, SeqListModel::nameColumn),
        QStringList({ QStringLiteral("Ping"), QStringLiteral("Pong"), QStringLiteral("Reset") }));
    EXPECT_EQ(
        rows(*receiveList, SeqListModel::detailColumn), QStringList({ QStringLiteral("Pong"), QString() }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessaline - Project: Demo"));

    // Indexed by tab number: text, hexadecimal, decimal, binary. The byte 0x50 reads P, 50, 080
    // and 01010000 in turn.
    const QStringList expected[] = {
        { QStringLiteral("P <CR>"), QStringLiteral("Q <CR>"), QStringLiteral("<ESC>") },
        { QStringLiteral("50 0D"), QStringLiteral("51 0D"), QStringLiteral("1B") },
        { QStringLiteral("080 013"), QStringLiteral("081 013"), QStringLiteral("027") },
        { QStringLiteral("01010000 00001101"), QStringLiteral("01010001 00001101"),
            QStringLiteral("00011011") },
    };
    // QTabBar signals a change only when the index really changes, so the order never repeats a
    // tab, and tab 0 is checked after the others have been shown. The first receive sequence has
    // the same bytes as the first send sequence and shares its expected text.
    for (int tab : { 1, 3, 2, 0 }) {
        tabs->setCurrentIndex(tab);
        EXPECT_EQ(rows(*sendList, SeqListModel::sequenceColumn), expected[tab]) << tab;
        EXPECT_EQ(rows(*receiveList, SeqListModel::sequenceColumn).constFirst(), expected[tab].constFirst())
            << tab;
        EXPECT_EQ(ProgramSettings::sequenceDisplayMode, tab);
        EXPECT_EQ(ProgramSettings::commTabIndex, tab);
        EXPECT_EQ(modSequenceManagement::sequenceEditMode, tab);
    }
}

TEST_F(MainWindowLists, modifiedStateSaveAndCaptionFollowTheCommands)
{
    QAction *save = menuItem("mnuFileSave");
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(windows.openProject(savedProject(), false, false));
    EXPECT_FALSE(window->projectModified());
    EXPECT_FALSE(save->isEnabled());

    // Switching a receive sequence off is a change; while communication runs it cannot be saved.
    communication.commStopped = 0;
    // Emits the pane's own signal, with index 1 and the new state 0, in place of a click on the
    // row.
    emit receiveList->activeChanged(1, 0);
    EXPECT_TRUE(window->projectModified());
    EXPECT_FALSE(save->isEnabled());
    communication.commStopped = 1;
    // Setting commStopped tells nobody, so the window has to be asked to work out its menu states
    // again.
    window->setMainScreenDisplayStatus();
    EXPECT_TRUE(save->isEnabled());

    // The name is given without an ending; the import further down reads the result as
    // Renamed.ptp.
    fileDialogs.script.push_back({ folder.filePath(QStringLiteral("Renamed")), 0 });
    boxes.script = { MsgBoxResult::yes };
    menuItem("mnuFileSaveAs")->trigger();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessaline - Project: Renamed"));
    EXPECT_FALSE(window->projectModified());
    EXPECT_FALSE(save->isEnabled());

    boxes.script = { MsgBoxResult::ok };
    menuItem("mnuEditSwap")->trigger();
    EXPECT_EQ(rows(*sendList, SeqListModel::nameColumn),
        QStringList({ QStringLiteral("Ping seen"), QStringLiteral("Anything") }));
    EXPECT_TRUE(save->isEnabled());

    // New: the save question answered No drops the change.
    boxes.shown.clear();
    boxes.script = { MsgBoxResult::no };
    menuItem("mnuFileNew")->trigger();
    EXPECT_EQ(boxTexts(), QStringList({ QStringLiteral("Save changes for this project?") }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessaline"));
    EXPECT_TRUE(rows(*sendList, SeqListModel::nameColumn).isEmpty());
    EXPECT_FALSE(window->projectModified());

    // Import adds the saved project's sequences and leaves the project modified.
    fileDialogs.script.push_back({ folder.filePath(QStringLiteral("Renamed.ptp")), 0 });
    menuItem("mnuFileImport")->trigger();
    // The file was saved before the swap and still has two receive sequences. The swapped lists
    // would have had three here.
    EXPECT_EQ(rows(*receiveList, SeqListModel::nameColumn).size(), 2);
    EXPECT_TRUE(window->projectModified());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessaline"));
}

TEST_F(MainWindowLists, editingFromAPaneOpensTheEditorAtTheEndOfThePass)
{
    ASSERT_TRUE(windows.openProject(savedProject(), false, false));
    QList<int> opened;
    // Replaces the real editors with recorders, so no dialog opens. Each call adds two numbers, 1
    // for send or 2 for receive and then the index.
    window->setSequenceEditors([&opened](int16_t index) { opened << 1 << index; },
        [&opened](int16_t index) { opened << 2 << index; });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    sendList->setFocus();
    sendList->selectItem(2);
    QTest::keyClick(&sendList->view(), Qt::Key_Return);
    EXPECT_EQ(window->pendingCommand(), QStringLiteral("EditSendSeq"));
    EXPECT_TRUE(opened.isEmpty());
    // The key has only stored the command; this call runs it, and it must come before the next key
    // replaces the pending command.
    window->executeToolbarCommand();

    receiveList->setFocus();
    receiveList->selectItem(2); // the new-sequence row
    QTest::keyClick(&receiveList->view(), Qt::Key_Return);
    window->executeToolbarCommand();
    menuItem("mnuEditSendSeqList")->trigger();
    window->executeToolbarCommand();
    // Read in pairs: send 2, receive 2 for the new row, and send 0 from the menu item.
    EXPECT_EQ(opened, QList<int>({ 1, 2, 2, 2, 1, 0 }));
}

// Runs the modal editor that the pending command opens: act fills it in and closes it.
template <typename Act> void withEditor(frmMain &window, const QString &command, Act act)
{
    // The timer has to be set before the command runs, because the modal dialog blocks
    // executeToolbarCommand until it is closed. The dialog's own event loop then fires the timer.
    // If act leaves the dialog open, the call doesn't return. A failed ASSERT here leaves only the
    // lambda, not the test.
    QTimer::singleShot(0, &window, [act] {
        auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        act(*editor);
    });
    window.setPendingCommand(command);
    window.executeToolbarCommand();
}

TEST_F(MainWindowLists, theEditorsOfTheProgramCommitIntoThePanes)
{
    ASSERT_TRUE(windows.openProject(savedProject(), false, false));
    // The command takes its sequence from this index. The project has two receive sequences, 0 and
    // 1, so 2 stands for a new one.
    modSequenceManagement::receiveEditorIndex = 2; // a new receive sequence
    withEditor(*window, QStringLiteral("EditReceiveSeq"), [](QDialog &editor) {
        editor.findChild<QLineEdit *>(QStringLiteral("txtEventName"))->setText(QStringLiteral("Reset seen"));
        // The entries are one ahead of the send indexes because the first is not a sequence: entry
        // 3 is send sequence 2, "Reset".
        editor.findChild<QComboBox *>(QStringLiteral("ComboAnswer"))->setCurrentIndex(3);
        editor.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_EQ(rows(*receiveList, SeqListModel::nameColumn).last(), QStringLiteral("Reset seen"));
    EXPECT_EQ(rows(*receiveList, SeqListModel::detailColumn).last(), QStringLiteral("Reset"));

    modSequenceManagement::sendEditorIndex = 2;
    withEditor(*window, QStringLiteral("EditSendSeq"), [](QDialog &editor) {
        editor.findChild<QLineEdit *>(QStringLiteral("txtActionName"))->setText(QStringLiteral("Escape"));
        editor.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_EQ(rows(*sendList, SeqListModel::nameColumn).last(), QStringLiteral("Escape"));
    // The receive sequence was not edited again; its pane shows the answer under the send
    // sequence's current name.
    EXPECT_EQ(rows(*receiveList, SeqListModel::detailColumn).last(), QStringLiteral("Escape"));
    EXPECT_TRUE(window->projectModified());
}

TEST_F(MainWindowLists, theKeyboardConsoleDisablesBothPanes)
{
    communication.keyboardConsoleOn = true;
    // The flag is set directly, so the panes follow only once the window refreshes its state.
    window->setMainScreenDisplayStatus();
    EXPECT_FALSE(sendList->listEnabled());
    EXPECT_FALSE(receiveList->listEnabled());
    communication.keyboardConsoleOn = false;
    window->setMainScreenDisplayStatus();
    EXPECT_TRUE(sendList->listEnabled());
}
