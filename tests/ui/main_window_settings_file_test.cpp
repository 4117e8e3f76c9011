// The settings file as the program's own paths write it: each close and each dialog's OK replaces
// it once, whatever the number of keys saved; a file the program cannot read is said once at
// start-up and never replaced.

#include "display/MdLogFileSettings.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/file_replacements.h"
#include "tests/common/folder_snapshot.h"
#include "tests/common/modal_answer.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_file_permissions.h"
#include "tests/common/scoped_log_settings.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/frmEditHTMLHeader.h"
#include "ui/frmSaveLogFileDlg.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <unistd.h>

using namespace uitest;

namespace {

// A key that is not there reads as "-", which keeps it apart from a key saved with an empty value,
// as ChannelAliasB is expected to be below.
QString stored(const char *section, const char *key)
{
    return SettingsStore::user()
        .value(QLatin1String(section), QLatin1String(key))
        .value_or(QStringLiteral("-"));
}

// Serves both the modal dialogs, through ModalAnswer, and those that a test shows without blocking
// and clicks itself.
void pressOk(QDialog &dialog)
{
    dialog.findChild<QAbstractButton *>(QStringLiteral("cmdOK"))->click();
}

// With the sequence lists a project is saved from and opened into, as start-up leaves them.
class MainWindowSettingsFile : public LoadedMainWindow
{
protected:
    MainWindowSettingsFile() { modSequenceManagement::allocateSequenceLists(); }
    ~MainWindowSettingsFile() override { modSequenceManagement::allocateSequenceLists(); }

    // The logging case below sets MdLogFile::logBaseFilePath, which is not part of the fixture and
    // would outlast the test.
    tess::test::ScopedLogSettings logSettings;
};

} // namespace

// Every path that saves several keys: one replacement of the file each, with all their keys.
TEST_F(MainWindowSettingsFile, eachSaveOfSeveralKeysReplacesTheSettingsFileOnce)
{
    QTemporaryDir projects;
    int16_t version = 0;
    // Saved before the cases run, since the case that opens a project needs Demo.ptp on disk.
    ASSERT_TRUE(ProgramSettings::saveProjectFile(
        projects.path() + QLatin1Char('/'), QStringLiteral("Demo"), version));
    // The cases share one window and run in this order: a project is opened before its settings
    // are confirmed, and the close comes last because it ends the window the others use.
    const struct
    {
        const char *what;
        std::function<void()> act;
        const char *section, *key; // one of the keys saved
        QString value;
    } cases[] = {
        { "options OK",
            [&] {
                // Set up before idleProcessing(), which blocks while the dialog is open.
                tess::test::ModalAnswer ok(QStringLiteral("frmOptions"), pressOk);
                window->setPendingCommand(QStringLiteral("Options"));
                main.idleProcessing();
            },
            "Stamp", "AdditionalStampPauseSeconds", QStringLiteral(" 50") },
        { "expert options OK",
            [&] {
                tess::test::ModalAnswer ok(QStringLiteral("frmExpertOptions"), pressOk);
                window->setPendingCommand(QStringLiteral("ExpOptions"));
                main.idleProcessing();
            },
            "LogFile", "AppendMode", QStringLiteral("true") },
        { "logging dialog OK",
            [&] {
                // The dialog takes its path from this variable, so the same path is expected in
                // the file after OK. It is opened with show(), which returns at once, so the
                // button can be clicked from here.
                MdLogFile::logBaseFilePath = projects.filePath(QStringLiteral("night"));
                frmSaveLogFileDlg dialog(window);
                dialog.show();
                pressOk(dialog);
            },
            "Settings", "LogBaseFilePath", projects.filePath(QStringLiteral("night")) },
        { "HTML template editor OK",
            [&] {
                frmEditHTMLHeader editor(window);
                editor.show();
                pressOk(editor);
            },
            "LogFile", "Format", QStringLiteral("0") },
        { "opening a project",
            [&] {
                // The scripted answer of the file dialog carries the extension; the recent entry
                // expected below is the path without it.
                fileDialogs.script.push_back({ projects.filePath(QStringLiteral("Demo.ptp")), 0 });
                window->setPendingCommand(QStringLiteral("Open"));
                main.idleProcessing();
            },
            "Recent", "RecentProject1", projects.filePath(QStringLiteral("Demo")) },
        { "project settings OK",
            [&] {
                tess::test::ModalAnswer ok(QStringLiteral("frmProjectSettings"), pressOk);
                window->setPendingCommand(QStringLiteral("ProjectSettings"));
                main.idleProcessing();
            },
            "Communication", "ChannelAliasB", QString() },
        { "closing the main window",
            [&] {
                // The project settings' OK left the project modified: no question to answer here.
                window->DisableSave();
                window->close();
            },
            "TextSetup", "DispFontSize", QStringLiteral("10") },
    };
    tess::test::FileReplacements replacements(SettingsStore::userFilePath());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(SettingsStore::userFilePath());
        // The count so far is taken and dropped, so the number compared after the action covers
        // that action alone.
        replacements.take();

        c.act();

        // Exactly one: 0 would mean that nothing was saved, and a higher number that the keys were
        // written in several goes.
        EXPECT_EQ(replacements.take(), 1);
        EXPECT_EQ(stored(c.section, c.key), c.value);
    }
    EXPECT_TRUE(main.quitRequested);
    // The message is built only when the expectation fails, that is when there is a box, so
    // front() is not called on an empty list.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
}

// A settings file the program cannot read: said once, however often the program reads and saves
// its settings from start-up to the close, and left as it is: no link followed to make its
// target, no file put in place of the unreadable one.
TEST_F(MainWindow, aSettingsFileThatCannotBeReadIsSaidOnceAndLeftAsItIs)
{
    const QString file = SettingsStore::userFilePath();
    // Makes the settings file a link to target. The folder is created first, as symlink() does not
    // create it, and a relative target is looked up from the link's own folder.
    const auto link = [&](const QString &target) {
        return QDir().mkpath(QFileInfo(file).absolutePath())
            && ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(file).constData()) == 0;
    };
    const struct
    {
        const char *kind;
        std::function<bool()> make;
        QString told;
    } cases[] = {
        { "file without read permission",
            [&] {
                // The content is written first and the permissions are taken away last, while the
                // file is still open.
                QDir().mkpath(QFileInfo(file).absolutePath());
                QFile settings(file);
                return settings.open(QIODevice::WriteOnly)
                    && settings.write("[Settings]\nSkipWelcomeScreen=true\n") > 0
                    && settings.setPermissions({});
            },
            QStringLiteral("The settings file %1 cannot be read (Permission denied). No setting is saved "
                           "until it can be read.") },
        { "link to nothing", [&] { return link(QStringLiteral("moved-away.conf")); },
            QStringLiteral("The settings file %1 is a link to a file that does not exist. No setting is "
                           "saved while it is there.") },
        { "loop of links",
            [&] {
                // The settings file points to its ".2" neighbour and that one points back, so
                // following the links never reaches a file.
                return link(file + QStringLiteral(".2")) && QFile::link(file, file + QStringLiteral(".2"));
            },
            QStringLiteral("The settings file %1 cannot be read (Too many levels of symbolic links). No "
                           "setting is saved until it can be read.") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // Both names are cleared, as an earlier case may have left a link under either; removing a
        // link does not touch its target. The store is then reloaded without a file, so it does
        // not carry over the state of the case before.
        QFile::remove(file + QStringLiteral(".2"));
        QFile::remove(file);
        SettingsStore::user().reload();
        ASSERT_TRUE(c.make());
        const QString before = tess::test::folderSnapshot(file);
        boxes.shown.clear();
        // The same main object serves each case, and closing the window in the one before has
        // asked it to quit.
        main.quitRequested = false;
        {
            const tess::test::ScopedFilePermissions bound;
            ProgramWindows windows;
            tess::test::ModalAnswer welcome(QStringLiteral("frmWelcome"), [](QDialog &dialog) {
                dialog.findChild<QPushButton *>(QStringLiteral("cmdContinue"))->click();
            });
            // Passes are counted from 0 again, so that the close comes at pass 2 of this case's
            // loop.
            pump.passes = 0;
            pump.afterEvents = [&](int pass) {
                if (pass == 2)
                    windows.mainWindow()->close();
            };
            EXPECT_EQ(main.Main(windows, {}), 0);
            // The callback refers to windows, which is destroyed at the end of this block, so it
            // must be removed before that.
            pump.afterEvents = nullptr;
        }
        // Comparing the whole list shows that the message came once and that no other box was
        // shown.
        EXPECT_EQ(boxes.takeTexts(), QStringList { c.told.arg(file) });
        EXPECT_EQ(tess::test::folderSnapshot(file), before);
    }
    // The loop of links comes last, so its second link is still there after the cases.
    QFile::remove(file + QStringLiteral(".2"));
}
