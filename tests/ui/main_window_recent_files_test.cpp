/*
 * Checks the recent projects in the File menu against the entries in the user's settings. The
 * fixture does not load the window by itself: a test stores its entries first and then calls
 * load(), because the menu is filled from the settings at load. After that, saving a project
 * changes the menu of the open window, and triggering an item opens the project it names.
 */
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MainWindowRecentFiles : public uitest::MainWindow
{
protected:
    MainWindowRecentFiles() { communication.createChannelObjects(); }

    void load()
    {
        windows.loadMainWindow();
        window = windows.mainWindow();
    }

    QAction *item(const QString &name) const { return window->findChild<QAction *>(name); }

    // The captions of the recent items shown, after whether the separator shows.
    QStringList shownItems() const
    {
        // The separator is reported first, so an empty menu gives exactly "no bar".
        QStringList shown { item(QStringLiteral("mnuFileBar2"))->isVisible() ? "bar" : "no bar" };
        for (int index = 0; index < 4; ++index) {
            QAction *recent = item(QStringLiteral("mnuRecentProject_%1").arg(index));
            if (recent->isVisible())
                shown.append(recent->text());
        }
        return shown;
    }

    // Slots count from 1 and menu items from 0: slot 2 is shown by mnuRecentProject_1.
    static void storeRecent(int slot, const QString &entry)
    {
        SettingsStore::user().setValue(
            QStringLiteral("Recent"), QStringLiteral("RecentProject%1").arg(slot), entry);
    }

    ProgramWindows windows;
    frmMain *window = nullptr;
};

TEST_F(MainWindowRecentFiles, theFileMenuShowsTheStoredProjectsAtLoad)
{
    load();
    EXPECT_EQ(shownItems(), QStringList { "no bar" });
    // The window is unloaded so that the second load() reads the entries stored in between.
    windows.unloadMainWindow();

    storeRecent(1, QStringLiteral("/w/Ping"));
    storeRecent(2, QStringLiteral("/w/R&D/Pong"));
    load();
    EXPECT_EQ(shownItems(), (QStringList { "bar", "/w/Ping", "/w/R&&D/Pong" }));
    // The caption doubles the ampersand to show it as a character, while the item's data keeps the
    // real path for opening.
    EXPECT_EQ(item(QStringLiteral("mnuRecentProject_1"))->data().toString(), QStringLiteral("/w/R&D/Pong"));
}

TEST_F(MainWindowRecentFiles, aSavedOrOpenedProjectComesFirstAndItsItemOpensIt)
{
    storeRecent(1, QStringLiteral("/w/Ping"));
    load();
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/');
    modSequenceManagement::sendSeqList[0].name = QStringLiteral("Ping");
    modSequenceManagement::sendSeqList[0].sequence = tess::test::sequenceOf({ 0x50 });
    modSequenceManagement::sendSeq_addNewElement();
    int16_t version = 0;
    ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QStringLiteral("Test"), version));
    EXPECT_EQ(shownItems(), (QStringList { "bar", path + "Test", "/w/Ping" }));

    // Emptied first, so the name and the sequence count checked below must come from the opened
    // file.
    ProgramSettings::newProject();
    // The list does not shrink, and the item opens what it names.
    item(QStringLiteral("mnuRecentProject_0"))->trigger();
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Test"));
    EXPECT_EQ(modSequenceManagement::sendSeqCount, 1);
    EXPECT_EQ(shownItems(), (QStringList { "bar", path + "Test", "/w/Ping" }));
}

} // namespace
