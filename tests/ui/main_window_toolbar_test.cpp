/*
 * Drives the toolbar, menus and status panel of a loaded main window and compares them with the
 * tables in ToolbarMenuStates and the drawings of IconPictures. Cases put program state straight
 * into shared globals such as communication and MdLogFile::loggingState, then call
 * setMainScreenDisplayStatus, which brings the widgets into line. Others go through the window
 * itself: clicking buttons, triggering the stop item, changing the icon set. Widgets are found by
 * object name, so the names in the tables must match those in the window.
 */
#include "display/MdLogFileSettings.h"
#include "platform/widgets/Twips.h"
#include "project/settings/ProgramSettings.h"
#include "tests/common/qstring_printer.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/IconPictures.h"
#include "ui/StatusBarControls.h"
#include "ui/ToolbarIcons.h"
#include "ui/ToolbarMenuStates.h"
#include "ui/modIconLoader.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MainWindowToolbar : public uitest::LoadedMainWindow
{
protected:
    MainWindowToolbar()
    {
        // A fixed size, with the pending events handled, lets the layout settle before a case
        // reads geometry.
        window->resize(1200, 800);
        QApplication::processEvents();
    }
    // The reset globals outlive the window, so a case that leaves communication running or logging
    // on would pass that on to the next one. This body runs before the base fixture is torn down.
    ~MainWindowToolbar() override
    {
        communication.commStopped = 1;
        communication.snapshotArmed = false;
        communication.keyboardConsoleOn = false;
        MdLogFile::loggingState = 0;
    }

    QToolBar *toolbar() const { return window->findChild<QToolBar *>(QStringLiteral("tbToolBar")); }
    QAction *button(const QString &key) const
    {
        QAction *found = toolbar()->findChild<QAction *>(key);
        // A missing key is reported here by name, because a failure at the caller would not say
        // which button was wanted.
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    }
    // The menu or menu item of that name; a menu answers with its item in the menu bar.
    QAction *menu(const char *name) const
    {
        if (auto *found = window->findChild<QMenu *>(QLatin1String(name)))
            return found->menuAction();
        // Null when neither a menu nor an action has the name; the refresh case relies on that to
        // skip menus.
        return window->findChild<QAction *>(QLatin1String(name));
    }
    // The image of the icon a button shows, at the toolbar's size.
    QImage shownPicture(const QString &key) const
    {
        // Converted to an image because QImage compares by content, which QPixmap does not offer.
        return button(key)->icon().pixmap(toolbar()->iconSize()).toImage();
    }
};

TEST_F(MainWindowToolbar, theToolbarHoldsTheButtonsInOrderUnderTheMenuBarAboveTheStatusBar)
{
    ASSERT_NE(toolbar(), nullptr);
    QStringList shown;
    int separators = 0;
    for (QAction *action : toolbar()->actions()) {
        if (action->isSeparator())
            ++separators;
        else
            shown.append(action->objectName());
    }
    QStringList keys;
    for (const auto &definition : ToolbarMenuStates::toolbarButtons()) {
        keys.append(QLatin1String(definition.key));
        EXPECT_EQ(button(QLatin1String(definition.key))->toolTip(), QLatin1String(definition.toolTip));
        EXPECT_FALSE(button(QLatin1String(definition.key))->icon().isNull()) << definition.key;
    }
    // Comparing whole lists catches a missing, extra or swapped button at once.
    EXPECT_EQ(shown, keys);
    EXPECT_EQ(separators, 4);
    EXPECT_EQ(toolbar()->iconSize(), QSize(16, 16));

    // Docked at the top edge of the client area, the status bar directly under it.
    const QWidget *statusBar = window->findChild<QWidget *>(QStringLiteral("sbStatusBar"));
    EXPECT_EQ(toolbar()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(toolbar()->width(), window->centralWidget()->width());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a toolbar 24 pixels
    // high at y 0 has its bottom at 23, and the status bar starts at 24.
    EXPECT_EQ(statusBar->y(), toolbar()->geometry().bottom() + 1);
    EXPECT_EQ(
        twipsToPixels(window->layoutForm().statusBarBottom, *window), statusBar->geometry().bottom() + 1);
    EXPECT_GT(
        window->findChild<QWidget *>(QStringLiteral("SendSeqList1"))->y(), statusBar->geometry().bottom());
}

TEST_F(MainWindowToolbar, aButtonRunsItsCommandAtOnce)
{
    QStringList ran;
    // Replaces the window's own handlers, so that a click only records its key. The key is
    // captured by value because the loop variable changes.
    for (const char *key : { "Clean", "ProjectSettings", "LogStart" })
        window->commands().setHandler(QLatin1String(key), [&ran, key] { ran.append(QLatin1String(key)); });
    for (const char *key : { "Clean", "ProjectSettings", "LogStart" }) {
        QWidget *tool = toolbar()->widgetForAction(button(QLatin1String(key)));
        ASSERT_NE(tool, nullptr);
        static_cast<QToolButton *>(tool)->click();
        // No events are processed since the click, so an empty pending key means the command ran
        // inside click() and was not left for a later turn.
        EXPECT_TRUE(window->pendingCommand().isEmpty());
    }
    EXPECT_EQ(ran, QStringList({ "Clean", "ProjectSettings", "LogStart" }));
}

TEST_F(MainWindowToolbar, buttonsAndMenusFollowTheProgramStateOnEveryRefresh)
{
    const struct
    {
        int stopped;
        int logging;
        bool snapshot;
        bool console;
        // The fifth row, { 0, 2, true, true, 1 }, reads as running, logging, snapshot armed,
        // console on and monitoring: a nonzero logging state counts as on, and CommType 1 as
        // monitoring.
        int commType;
    } states[] = { { 1, 0, false, false, 0 }, { 0, 0, false, true, 0 }, { 1, 2, false, false, 0 },
        { 1, 0, true, false, 0 }, { 0, 2, true, true, 1 }, { 1, 0, false, false, 1 } };
    for (const auto &s : states) {
        communication.commStopped = s.stopped;
        MdLogFile::loggingState = s.logging;
        communication.snapshotArmed = s.snapshot;
        communication.keyboardConsoleOn = s.console;
        ProgramSettings::commSettings.CommType = s.commType;
        window->setMainScreenDisplayStatus();

        // The same row described a second time, for the tables. The window works from the globals,
        // so the two sides meet only in the comparisons below.
        ToolbarMenuStates::ProgramState state;
        state.stopped = s.stopped != 0;
        state.logging = s.logging != 0;
        state.snapshotArmed = s.snapshot;
        state.keyboardConsoleOn = s.console;
        state.monitoring = s.commType == 1;
        state.projectModified = window->projectModified();
        const std::string trace = "stopped " + std::to_string(s.stopped) + " logging "
            + std::to_string(s.logging) + " snapshot " + std::to_string(s.snapshot) + " console "
            + std::to_string(s.console) + " mode " + std::to_string(s.commType);
        SCOPED_TRACE(trace);
        // A hidden button reads as disabled; its enabling shows when it is shown again.
        for (const auto &wanted : ToolbarMenuStates::toolbarStates(state)) {
            const QAction *shown = button(wanted.name);
            // An entry that leaves shown or enabled unset demands nothing of the button.
            if (wanted.shown) {
                EXPECT_EQ(shown->isVisible(), *wanted.shown) << wanted.name.toStdString();
            }
            if (wanted.enabled && shown->isVisible()) {
                EXPECT_EQ(shown->isEnabled(), *wanted.enabled) << wanted.name.toStdString();
            }
        }
        // The menus the window has (the others are skipped).
        for (const auto &wanted : ToolbarMenuStates::menuStates(state)) {
            const QAction *shown = menu(wanted.name.toLatin1().constData());
            if (shown == nullptr)
                continue;
            if (wanted.enabled) {
                EXPECT_EQ(shown->isEnabled(), *wanted.enabled) << wanted.name.toStdString();
            }
            if (wanted.shown) {
                EXPECT_EQ(shown->isVisible(), *wanted.shown) << wanted.name.toStdString();
            }
        }
        // Written out without the tables, so a wrong table entry for these menus cannot agree with
        // itself.
        EXPECT_EQ(menu("mnuFile")->isEnabled(), state.stopped);
        EXPECT_EQ(menu("mnuEdit")->isEnabled(), state.stopped);
        EXPECT_EQ(menu("mnuTopLevelStopCommunication")->isVisible(), !state.stopped);
    }
}

TEST_F(MainWindowToolbar, saveIsOfferedForAChangedProjectWhileStopped)
{
    QAction *save = button(QStringLiteral("Save"));
    window->DisableSave();
    EXPECT_FALSE(save->isEnabled());
    window->EnableSave();
    EXPECT_TRUE(save->isEnabled());
    communication.commStopped = 0;
    window->setMainScreenDisplayStatus();
    EXPECT_FALSE(save->isEnabled());
    // Stopping again brings Save back without a second EnableSave: running only suspends the
    // offer, and the project stays marked as changed.
    communication.commStopped = 1;
    window->setMainScreenDisplayStatus();
    EXPECT_TRUE(save->isEnabled());
    window->DisableSave();
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(MainWindowToolbar, theStopItemStaysLastInTheMenuBarAndStopsTheCommunication)
{
    QMenuBar *bar = window->menuBar();
    QAction *stop = menu("mnuTopLevelStopCommunication");
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(), "Stop Communication  (F6)");
    EXPECT_EQ(bar->actions().last(), stop);
    // A menu added later goes before it at the next refresh.
    QMenu *later = bar->addMenu(QStringLiteral("&Later"));
    communication.commStopped = 0;
    window->setMainScreenDisplayStatus();
    EXPECT_EQ(bar->actions().last(), stop);
    // The place before the last: with 8 entries, index 6. value() gives null instead of failing
    // when the index is out of range.
    EXPECT_EQ(bar->actions().value(bar->actions().size() - 2), later->menuAction());
    EXPECT_TRUE(stop->isVisible());

    // trigger() runs the connected code before it returns, and the menus must have followed by
    // then without a refresh from the test.
    stop->trigger();
    EXPECT_EQ(communication.commStopped, 1);
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(menu("mnuHelp")->isEnabled());
}

TEST_F(MainWindowToolbar, everyButtonKeepsThePictureOfItsKeyAcrossIconSets)
{
    // At 96 dots per inch the larger set is drawn 20 x 15 / 15 pixels, set 0 at its 16.
    const struct
    {
        int requested;
        int set;
        int size;
    } switches[] = { { 1, 1, 20 }, { 0, 0, 16 }, { 7, 1, 20 }, { -2, 0, 16 } };
    // Requests outside the two sets go to the nearer one: 7 gives set 1, -2 gives set 0. Each
    // comes while the other set is in use, so a request that was merely ignored would fail.
    for (const auto &s : switches) {
        SCOPED_TRACE(s.requested);
        window->selectToolbarIconSet(s.requested);
        EXPECT_EQ(window->toolbarIconSet(), s.set);
        EXPECT_EQ(toolbar()->iconSize(), QSize(s.size, s.size));
        for (const auto &definition : ToolbarMenuStates::toolbarButtons()) {
            // The picture is looked up by imageKey and not by the button's key, and drawn afresh
            // at the size of the set, so a scaled copy of the other set's picture would differ.
            EXPECT_EQ(shownPicture(QLatin1String(definition.key)),
                IconPictures::draw(QLatin1String(definition.imageKey), s.size).toImage())
                << definition.key;
        }
    }
}

TEST_F(MainWindowToolbar, theOverloadWarningShowsThePictureOfTheSetInUse)
{
    auto *panel = window->findChild<StatusPanel *>(QStringLiteral("sbStatusBar_2"));
    window->setDisplayModePanel(QStringLiteral("Display output too slow. Try High Speed Logging!"), true);
    EXPECT_TRUE(panel->hasPicture());
    EXPECT_EQ(panel->toolTip(), "Display output too slow. Try High Speed Logging!");
    EXPECT_FALSE(window->overloadPicture(0).isNull());
    // Different pictures for the two sets show that the set number is not ignored.
    EXPECT_NE(window->overloadPicture(0).toImage(), window->overloadPicture(1).toImage());
    window->setDisplayModePanel(QStringLiteral("Communication Window Display Mode"), false);
    EXPECT_FALSE(panel->hasPicture());
}

TEST_F(MainWindowToolbar, theWindowsShowTheProgramIconInEverySize)
{
    const QList<QSize> sizes = window->windowIcon().availableSizes();
    for (int side : { 16, 32, 48, 64 })
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    EXPECT_FALSE(QApplication::windowIcon().isNull());

    // A dialog owned by a window gives its top owner the icon too; an unknown name clears both.
    QWidget owner;
    // Declared after its owner, so it is destroyed first; otherwise the owner would delete a child
    // that lives on the stack.
    QDialog dialog(&owner);
    modIconLoader::setWindowIcons(&dialog, QStringLiteral("A00"), true);
    EXPECT_FALSE(owner.windowIcon().isNull());
    // A widget without an icon of its own answers windowIcon() with the application's, which would
    // hide that the icons were cleared. It is therefore taken away for the check.
    const QIcon application = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon());
    modIconLoader::setWindowIcons(&dialog, QStringLiteral("A99"), true);
    EXPECT_TRUE(dialog.windowIcon().isNull());
    EXPECT_TRUE(owner.windowIcon().isNull());
    // The application outlives this case, so its icon must come back. The checks above do not end
    // the case when they fail, so this line is still reached.
    QApplication::setWindowIcon(application);
}

} // namespace
