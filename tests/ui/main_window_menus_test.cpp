// The main window's menu bar: every menu's items with their captions, shortcuts and separators,
// and what the Edit, Tools and Help items leave pending, open or show.

#include "platform/ProgramInfo.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeDesktopService.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_state.h"
#include "tests/common/sequence_lists.h"
#include "tests/ui/main_window_fixture.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QMenuBar>

namespace {

// Tests read the menus from the loaded window itself: item() finds an action by object name so
// that a test can trigger it, and shownItems() turns a whole menu into text that one comparison
// can check.
class MainWindowMenus : public uitest::LoadedMainWindow
{
protected:
    // The sequence lists belong to modSequenceManagement, not to this fixture, so they are
    // allocated before each test and again after it; otherwise the sequences one test adds would
    // still be there for the next.
    MainWindowMenus() { modSequenceManagement::allocateSequenceLists(); }
    ~MainWindowMenus() override { modSequenceManagement::allocateSequenceLists(); }

    // EXPECT_NE reports a missing name but does not end the test, and the callers trigger the
    // result directly, so the name must be one the window has.
    QAction *item(const char *name) const
    {
        auto *found = window->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The shown items of a menu as "name|caption|shortcut", a separator as "-".
    QStringList shownItems(const char *menuName) const
    {
        QStringList items;
        const auto *menu = window->menuBar()->findChild<QMenu *>(QLatin1String(menuName));
        // An unknown menu gives a one-element list with its name, so the comparison in the test
        // fails with a readable text instead of a null access.
        if (menu == nullptr)
            return { QStringLiteral("no menu ") + QLatin1String(menuName) };
        items.append(menu->title());
        for (const QAction *action : menu->actions()) {
            // Hidden actions are dropped before separators are looked at, so a hidden separator
            // leaves no "-" in the list either.
            if (!action->isVisible())
                continue;
            // An action without a shortcut still gets its last bar, as in "mnuFileExit|E&xit|",
            // because an empty key sequence turns into an empty string.
            items.append(action->isSeparator() ? QStringLiteral("-")
                                               : action->objectName() + QLatin1Char('|') + action->text()
                        + QLatin1Char('|') + action->shortcut().toString());
        }
        return items;
    }
};

TEST_F(MainWindowMenus, theMenuBarHoldsEveryMenuWithItsCaptionsShortcutsAndSeparators)
{
    const QStringList topLevel { "&File", "&Edit", "&Run", "&Tools", "&Help" };
    QStringList titles;
    // The top-level stop item shows only while the communication runs.
    for (const QAction *action : window->menuBar()->actions())
        if (action->isVisible())
            titles.append(action->text());
    EXPECT_EQ(titles, topLevel);

    // No recent projects yet: their separator is hidden with them.
    EXPECT_EQ(shownItems("mnuFile"),
        QStringList({ "&File", "mnuFileNew|&New Project|Ctrl+N", "mnuFileOpen|&Open Project...|Ctrl+O",
            "mnuFileImport|Import Sequence List...|", "-", "mnuFileSave|&Save Project|Ctrl+S",
            "mnuFileSaveAs|Save Project &As...|", "-", "mnuFilePrintProject|Print &Project...|",
            "mnuFilePrintCommunication|Print Communication...|Ctrl+P", "-", "mnuFileExit|E&xit|" }));
    // Ctrl+F and Ctrl+W are part of the caption here, set off by spaces, and the shortcut field
    // after the last bar is empty: these actions have no shortcut of their own.
    EXPECT_EQ(shownItems("mnuEdit"),
        QStringList({ "&Edit", "mnuEditSendSeqList|Edit &Send Sequence List...|",
            "mnuEditReceiveSeqList|Edit &Receive Sequence List...|",
            "mnuEditSwap|Swap Send and Receive Sequence List|", "-",
            "mnuEditFindSequence|&Find Sequence in Communication Window...      Ctrl+F|",
            "mnuEditClearCommunicationWindow|&Clear Communication Window" + QString(29, QLatin1Char(' '))
                + "Ctrl+W|" }));
    EXPECT_EQ(shownItems("mnuRun"),
        QStringList({ "&Run", "mnuRunStart|St&art Communication|F5", "mnuRunStop|St&op Communication|F6" }));
    // Start and stop items are both expected, since the list tells what is visible and not what is
    // enabled.
    EXPECT_EQ(shownItems("mnuTools"),
        QStringList({ "&Tools", "mnuToolsStartLogging|Start Communication &Logging...|F2",
            "mnuToolsStopLogging|Stop Communication Lo&gging|F3", "-",
            "mnuToolsStartSnapshotMode|Start &Snapshot Mode|",
            "mnuToolsStopSnapshotMode|Stop S&napshot Mode|", "-",
            "mnuToolsConsoleOn|&Keyboard Console On|Ctrl+F5",
            "mnuToolsConsoleOff|Keyboard Console O&ff|Ctrl+F6", "-",
            "mnuShowDocArea|Minimize Documentation Area|F12",
            "mnuShowSequenceArea|Minimize Sequence Lists|Shift+F12", "-",
            "mnuToolsProjectSettings|&Project Settings...|", "mnuToolsOptions|&Options...|", "-",
            "mnuToolsExpertOptions|&Expert Options...|" }));
    // The upgrade item is shown by the load.
    EXPECT_EQ(shownItems("mnuHelp"),
        QStringList({ "&Help", "mnuHelpContents|&Tessaline Help...|",
            "mnuHelpWelcome|&Welcome Screen and Examples...|",
            "mnuHelpWebSupport|Web &Support -  FAQ and Troubleshooting|",
            "mnuHelpMailSupport|&Contact E-Mail Support|", "-",
            "mnuHelpUpgrade|&Upgrade to Tessaline Scripting|", "-", "mnuHelpNews|&News and Updates|",
            "mnuHelpAbout|&About...|" }));
}

// Alt and a letter, or the letter in an open menu, must lead to one item only. Every menu of the
// window counts: the menu bar's, and the popup menus of the lists, windows and boxes.
TEST_F(MainWindowMenus, noTwoItemsOfAMenuShareAnAccessKey)
{
    // Gives the letter after the first single ampersand, in upper case so that "&s" and "&S"
    // collide. A doubled ampersand is a literal one and is stepped over: in "R&&D &Pong" the
    // search finds index 1, goes on from 3, finds 5 and returns P.
    const auto accessKey = [](const QString &caption) -> QChar {
        for (qsizetype at = caption.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < caption.size();
             at = caption.indexOf(QLatin1Char('&'), at + 2)) {
            if (caption.at(at + 1) != QLatin1Char('&'))
                return caption.at(at + 1).toUpper();
        }
        // A caption without an access key, or with its only ampersand at the very end, gives a
        // null QChar, which the callers test for.
        return {};
    };
    const QList<QMenu *> menus = window->findChildren<QMenu *>();
    // Without a lower bound the test would pass with nothing checked if the search found no menus.
    EXPECT_GE(menus.size(), 8);
    for (const QMenu *menu : menus) {
        // The map starts empty for each menu, as a letter may return in another one: P serves
        // "Print &Project..." under File and "&Project Settings..." under Tools.
        QMap<QChar, QString> taken;
        // Hidden actions count here, unlike in shownItems(), so a clash is found even while one of
        // the two items is not shown.
        for (const QAction *action : menu->actions()) {
            const QChar key = accessKey(action->text());
            if (key.isNull())
                continue;
            EXPECT_FALSE(taken.contains(key))
                << menu->objectName().toStdString() << ": " << action->text().toStdString() << " and "
                << taken.value(key).toStdString();
            taken.insert(key, action->text());
        }
    }
    QMap<QChar, QString> bar;
    for (const QAction *action : window->menuBar()->actions()) {
        const QChar key = accessKey(action->text());
        // Entries without an access key are inserted under the null key too, so the null test has
        // to come first or two of them would count as a clash.
        EXPECT_TRUE(key.isNull() || !bar.contains(key)) << action->text().toStdString();
        bar.insert(key, action->text());
    }
}

TEST_F(MainWindowMenus, editAndToolsItemsLeaveTheirCommandsForTheEndOfThePass)
{
    struct Case
    {
        const char *item;
        const char *command;
    };
    const Case cases[] = {
        { "mnuEditSendSeqList", "EditSendSeq" },
        { "mnuEditReceiveSeqList", "EditReceiveSeq" },
        { "mnuToolsProjectSettings", "ProjectSettings" },
        { "mnuToolsOptions", "Options" },
        { "mnuToolsExpertOptions", "ExpOptions" },
    };
    for (const Case &c : cases) {
        // Cleared before each trigger, so that the command of the case before cannot pass for this
        // one. Nothing runs the pending command here, so no dialog opens.
        window->setPendingCommand(QString());
        item(c.item)->trigger();
        EXPECT_EQ(window->pendingCommand(), QLatin1String(c.command)) << c.item;
    }
}

TEST_F(MainWindowMenus, editSendSequenceListOpensTheEditorOnTheFirstSequence)
{
    tess::test::addSend(QStringLiteral("Ping"), { 0x50 });
    tess::test::addReceive(QStringLiteral("Pong"), -1, { 0x51 });
    QStringList opened;
    // These callbacks take the place of the editors and note which one was asked for and at which
    // index.
    window->setSequenceEditors([&](int16_t index) { opened.append(QStringLiteral("send %1").arg(index)); },
        [&](int16_t index) { opened.append(QStringLiteral("receive %1").arg(index)); });
    // Both indexes start at 1, away from the expected 0, so an editor opened at the index left
    // from before would be noted as "send 1" and fail the test.
    modSequenceManagement::sendEditorIndex = 1;
    modSequenceManagement::receiveEditorIndex = 1;

    item("mnuEditSendSeqList")->trigger();
    // Triggering has only left the command pending; executeToolbarCommand() then opens the editor.
    // The send command is carried out before the receive item is triggered, as the window holds
    // one pending command.
    EXPECT_TRUE(opened.isEmpty());
    window->executeToolbarCommand();
    item("mnuEditReceiveSeqList")->trigger();
    window->executeToolbarCommand();

    EXPECT_EQ(opened, QStringList({ "send 0", "receive 0" }));
}

TEST_F(MainWindowMenus, helpItemsShowTheHelpContentsAndOpenTheSupportPagesAndMail)
{
    tess::test::ScopedValue<QString> helpFolder { main.helpFile, QStringLiteral("help") };
    help.pages = { 100 };
    FakeDesktopService desktop;
    // Declared after its fake, and therefore destroyed before it; the same order holds for the
    // clipboard below.
    ScopedInstall<DesktopService> installedDesktop { desktop };
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installedClipboard { clipboard };

    item("mnuHelpContents")->trigger();
    // ASSERT rather than EXPECT, because the next lines index into the list.
    ASSERT_EQ(help.asked.size(), 1u);
    EXPECT_EQ(help.asked[0].topic, 100);
    EXPECT_EQ(help.asked[0].helpFolder, QStringLiteral("help"));

    // The order of the names is the order of the entries in desktop.opened, which are checked by
    // index below.
    for (const char *name : { "mnuHelpWebSupport", "mnuHelpUpgrade", "mnuHelpNews", "mnuHelpMailSupport" })
        item(name)->trigger();
    ASSERT_EQ(desktop.opened.size(), 4u);
    EXPECT_EQ(desktop.opened[0], QUrl(ProgramInfo::supportWebAddress()));
    EXPECT_EQ(desktop.opened[1], QUrl(QString::fromUtf8(ProgramInfo::upgradeWebAddress)));
    EXPECT_EQ(desktop.opened[2], QUrl(ProgramInfo::newsWebAddress()));
    // The mail address is compared by scheme and path, which leaves a subject or body in the query
    // out of the comparison.
    EXPECT_EQ(desktop.opened[3].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(desktop.opened[3].path(), QString::fromUtf8(ProgramInfo::supportMailAddress));
    EXPECT_TRUE(clipboard.contents[ClipboardFormat::plainText].startsWith(
        QStringLiteral("My Tessaline configuration is:")));
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
