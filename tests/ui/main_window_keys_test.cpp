// The main window's keys typed as the keyboard types them (to the control with the focus): the
// function keys with the menus enabled and disabled, the keyboard console on a pseudo-terminal
// COM port, keys typed into dialogs and other windows, and the snapshot and console commands.

#include "display/CommWindows.h"
#include "display/MdLogFileSettings.h"
#include "sequence/modSequenceManagement.h"
#include "sequence/modShortcutManagement.h"
#include "tests/common/pty_peer.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/sequence_lists.h"
#include "tests/ui/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Counts the key presses that reach a control.
class KeyCounter final : public QObject
{
public:
    int presses = 0;

protected:
    static bool isModifier(int key)
    {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Modifier keys go down on their own before the key they modify.
        if (event->type() == QEvent::KeyPress && !isModifier(static_cast<QKeyEvent *>(event)->key()))
            ++presses;
        return false;
    }
};

class MainWindowKeys : public uitest::LoadedMainWindow
{
protected:
    MainWindowKeys()
    {
        modSequenceManagement::allocateSequenceLists();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    ~MainWindowKeys() override { modSequenceManagement::allocateSequenceLists(); }

    // A key typed into the control that has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void type(char character) { QTest::keyClick(QApplication::focusWidget(), character); }

    void focus(QWidget *control) const
    {
        control->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), control);
    }

    QAction *item(const char *name) const { return window->findChild<QAction *>(QLatin1String(name)); }
    QMenu *menu(const char *name) const { return window->menuBar()->findChild<QMenu *>(QLatin1String(name)); }
    static constexpr const char *menuNames[] = { "mnuFile", "mnuEdit", "mnuRun", "mnuTools", "mnuHelp" };
};

TEST_F(MainWindowKeys, withTheMenusDisabledTheFunctionKeysLeaveTheirCommands)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *command;
        bool reachesControl;
    };
    const Case cases[] = {
        { Qt::Key_F2, Qt::NoModifier, "LogStart", true },
        { Qt::Key_F3, Qt::NoModifier, "LogStop", true },
        { Qt::Key_F5, Qt::NoModifier, "Start", false },
        { Qt::Key_F6, Qt::NoModifier, "Stop", false },
        { Qt::Key_F5, Qt::ControlModifier, "ConsoleOn", false },
        { Qt::Key_F6, Qt::ControlModifier, "ConsoleOff", false },
        { Qt::Key_W, Qt::ControlModifier, "Clean", false },
        // A menu item's own shortcut does nothing while its menu is disabled.
        { Qt::Key_F12, Qt::ShiftModifier, "", true },
        { Qt::Key_N, Qt::ControlModifier, "", true },
    };
    // However the menus are switched off, their items' shortcuts give way to the window's keys.
    const std::function<void(QMenu *)> disablings[] = {
        [](QMenu *menu) { menu->setEnabled(false); },
        [](QMenu *menu) { menu->menuAction()->setEnabled(false); },
        [](QMenu *menu) {
            for (QAction *action : menu->actions())
                action->setEnabled(false);
        },
    };
    KeyCounter counter;
    window->rtfDoc()->installEventFilter(&counter);
    for (const auto &disable : disablings) {
        for (const char *name : menuNames)
            disable(menu(name));
        focus(window->rtfDoc());
        for (const Case &c : cases) {
            window->setPendingCommand(QString());
            counter.presses = 0;
            press(c.key, c.modifiers);
            EXPECT_EQ(window->pendingCommand(), QLatin1String(c.command))
                << QKeySequence(c.key | c.modifiers).toString().toStdString();
            EXPECT_EQ(counter.presses, c.reachesControl ? 1 : 0)
                << QKeySequence(c.key | c.modifiers).toString().toStdString();
        }
        EXPECT_TRUE(window->sequenceListsVisible());

        // F12 minimizes the documentation area and Ctrl+Tab shows the next communication window.
        const int tab = window->commWindows().tsTabCommunication()->currentIndex();
        press(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_NE(window->commWindows().tsTabCommunication()->currentIndex(), tab);
        const bool shown = window->docAreaVisible();
        press(Qt::Key_F12);
        EXPECT_NE(window->docAreaVisible(), shown);
        window->setDocAndScriptVisibility(true);
        for (const char *name : menuNames) {
            menu(name)->setEnabled(true);
            menu(name)->menuAction()->setEnabled(true);
            for (QAction *action : menu(name)->actions())
                action->setEnabled(true);
        }
    }
}

TEST_F(MainWindowKeys, withTheMenusEnabledAKeyRunsItsMenuItemOnce)
{
    focus(window->rtfDoc());
    press(Qt::Key_F12);
    EXPECT_FALSE(window->docAreaVisible());
    press(Qt::Key_F12);
    EXPECT_TRUE(window->docAreaVisible());
    press(Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_FALSE(window->sequenceListsVisible());

    // The items run at once; nothing is left pending for a second run. (Stop Logging and
    // Console Off are offered only while logging and while the console is on.)
    MdLogFile::loggingState = 2;
    window->setMainScreenDisplayStatus();
    for (const Qt::Key key : { Qt::Key_F3, Qt::Key_F6 }) {
        press(key);
        EXPECT_EQ(window->pendingCommand(), QString()) << key;
    }
    MdLogFile::loggingState = 0;
    communication.keyboardConsoleOn = true;
    window->setMainScreenDisplayStatus();
    press(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_FALSE(communication.keyboardConsoleOn);
    EXPECT_EQ(window->pendingCommand(), QString());
}

TEST_F(MainWindowKeys, snapshotModeNeedsAnActiveTriggerSequence)
{
    using tess::test::addReceive;
    addReceive(QStringLiteral("Inactive trigger"), -1, { 0x41 });
    addReceive(QStringLiteral("Active, no trigger"), -1, { 0x42 });
    modSequenceManagement::receiveSeqList[0].active = 0;
    modSequenceManagement::receiveSeqList[1].snapshotTrigger = 0;

    item("mnuToolsStartSnapshotMode")->trigger();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("You must define and activate at least one Receive Sequence with the \"Trigger\" "
                       "option enabled"));
    EXPECT_EQ(boxes.shown[0].title, window->windowTitle());
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::critical);
    EXPECT_EQ(boxes.shown[0].helpTopic, 8);
    EXPECT_TRUE(communication.communicationStopped());
    EXPECT_FALSE(communication.snapshotArmed);
}

// The keyboard console on COM5, a pseudo-terminal whose far end reads what was sent.
class ConsoleOnPty : public MainWindowKeys
{
protected:
    ConsoleOnPty()
    {
        EXPECT_TRUE(coreLibrary.start());
        tess::test::writePortMap({ "COM5=" + line.slavePath() });
        ProgramSettings::commSettings.CommChannelA = QStringLiteral("COM5");
        communication.setupCommChannelObjects();
    }
    // The channels close before the library binding goes.
    ~ConsoleOnPty() override { communication.stopCommunication(); }

    // Ctrl+F5: starts the communication and gives the shown communication window the focus.
    void switchConsoleOn()
    {
        press(Qt::Key_F5, Qt::ControlModifier);
        ASSERT_FALSE(communication.communicationStopped())
            << (boxes.shown.empty() ? std::string() : boxes.shown[0].text.toStdString());
        ASSERT_TRUE(communication.keyboardConsoleOn);
        EXPECT_EQ(QApplication::focusWidget(), window->commWindows().rtfWin(0));
    }

    std::vector<uint8_t> received(std::size_t count) { return line.read(count); }

    tess::test::ScopedCoreLibrary coreLibrary;
    tess::test::PtyPeer line;
    tess::test::ScopedValue<modShortcutManagement::ShortcutTable> shortcuts {
        modShortcutManagement::controlCharShortcutTable(), modShortcutManagement::controlCharShortcutTable()
    };
};

TEST_F(ConsoleOnPty, typedKeysGoOutOnTheLineWhicheverControlHasTheFocus)
{
    modShortcutManagement::ShortcutEntry &carriageReturn
        = modShortcutManagement::controlCharShortcutTable()[13];
    carriageReturn.keyCode = 'M';
    carriageReturn.shift = 2;
    switchConsoleOn();

    type('A');
    EXPECT_EQ(received(1), std::vector<uint8_t> { 65 });
    press(Qt::Key_Return);
    EXPECT_EQ(received(2), (std::vector<uint8_t> { 13, 10 }));
    // The communication window's own key handling sends nothing a second time.
    press(Qt::Key_Escape);
    type('a');
    EXPECT_EQ(received(2), (std::vector<uint8_t> { 27, 97 }));
    press(Qt::Key_M, Qt::ControlModifier);
    type('B');
    EXPECT_EQ(received(2), (std::vector<uint8_t> { 13, 66 }));

    // In the documentation box, open for changes, the keys are sent and not written.
    window->setDocumentationLock(false);
    const QString notes = window->rtfDoc()->toPlainText();
    focus(window->rtfDoc());
    type('C');
    press(Qt::Key_Return);
    EXPECT_EQ(received(3), (std::vector<uint8_t> { 67, 13, 10 }));
    EXPECT_EQ(window->rtfDoc()->toPlainText(), notes);
}

TEST_F(ConsoleOnPty, keysTypedIntoADialogOrAnotherWindowAreNotSent)
{
    switchConsoleOn();
    QWidget other;
    auto *otherEdit = new QLineEdit(&other);
    other.show();
    QTest::keyClick(otherEdit, 'X');
    EXPECT_EQ(otherEdit->text(), QStringLiteral("X"));
    other.close();

    auto dialog = std::make_unique<QDialog>(window);
    auto *dialogEdit = new QLineEdit(dialog.get());
    QTimer::singleShot(0, dialog.get(), [&] {
        QTest::keyClick(dialogEdit, 'Y');
        // Nor does a key that reaches the main window while the dialog is open.
        QTest::keyClick(window->commWindows().rtfWin(0), 'Q');
        dialog->accept();
    });
    dialog->exec();
    EXPECT_EQ(dialogEdit->text(), QStringLiteral("Y"));
    dialog.reset();

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    focus(window->commWindows().rtfWin(0));
    type('Z');
    EXPECT_EQ(received(1), std::vector<uint8_t> { 90 });
}

TEST_F(ConsoleOnPty, armingASnapshotSwitchesTheConsoleOffAndStoppingEndsIt)
{
    tess::test::addReceive(QStringLiteral("Trigger"), -1, { 0x41 });
    switchConsoleOn();

    window->setPendingCommand(QStringLiteral("SnapStart"));
    window->executeToolbarCommand();
    EXPECT_TRUE(communication.snapshotArmed);
    EXPECT_FALSE(communication.keyboardConsoleOn);
    EXPECT_FALSE(communication.communicationStopped());
    EXPECT_TRUE(boxes.shown.empty());

    window->setPendingCommand(QStringLiteral("SnapStop"));
    window->executeToolbarCommand();
    EXPECT_FALSE(communication.snapshotArmed);
    EXPECT_FALSE(communication.communicationStopped());
}

TEST_F(ConsoleOnPty, aConsoleWhoseStartFailsStaysOff)
{
    tess::test::writePortMap({ "COM5=/dev/tessaline-none" });
    window->setPendingCommand(QStringLiteral("ConsoleOn"));
    window->executeToolbarCommand();

    EXPECT_FALSE(boxes.shown.empty());
    EXPECT_TRUE(communication.communicationStopped());
    EXPECT_FALSE(communication.keyboardConsoleOn);
}

} // namespace
