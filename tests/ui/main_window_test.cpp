/*
 * Drives the main window and the program's main loop through start, project opening, commands,
 * documentation, logging, printing and closing, with scripted message boxes and file dialogs in
 * place of the user. A test usually leaves a pending command or triggers a menu action, runs an
 * idle pass, then reads the widgets, the boxes shown and the files written. The engine's display,
 * the project settings and the sequence lists are shared program state, so tests put back or clear
 * what they change. Notes tests first save a project to get a matching .ptp file and may then
 * write the .ptn file beside it by hand. Modal dialogs block their caller, so their answers are
 * arranged before the command that opens them.
 */
#include "comm/CommDisplay.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "display/CommDataRenderer.h"
#include "display/CommWindows.h"
#include "display/LogFiles.h"
#include "display/MdLogFileSettings.h"
#include "platform/ScopedInstall.h"
#include "platform/StreamSafeText.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeFileDialog.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/fakes/FakePrintDialog.h"
#include "project/ProjectLifeCycle.h"
#include "project/ProjectNotesDocument.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/combining_marks.h"
#include "tests/common/modal_answer.h"
#include "tests/common/pdf_text.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_log_settings.h"
#include "tests/common/scoped_user_settings.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/ProgramWindows.h"
#include "ui/frmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using uitest::LoadedMainWindow;
using uitest::MainWindow;

// Reports whether a value is stored at all, not what it is: an entry holding an empty text may
// count as saved too. The close test below therefore compares the content instead.
bool textSetupSaved()
{
    return SettingsStore::user()
        .value(QStringLiteral("TextSetup"), QStringLiteral("DispFontSize"))
        .has_value();
}

} // namespace

// Runs the whole of Main with an empty argument list. The welcome answer and the pump's callback
// have to be in place first, because Main returns only when the program has ended.
TEST_F(MainWindow, theProgramStartsRunsAFewPassesAndClosesInOrder)
{
    ProgramWindows windows;
    QStringList seen;
    tess::test::ModalAnswer welcome(QStringLiteral("frmWelcome"), [&](QDialog &dialog) {
        seen << QStringLiteral("welcome");
        dialog.findChild<QPushButton *>(QStringLiteral("cmdContinue"))->click();
    });
    // The callback receives the number of the pass. Closing in pass 5 and finding exactly 5 passes
    // afterwards shows that the loop ends with the pass in which the window closed and does not
    // start another.
    pump.afterEvents = [&](int pass) {
        if (pass == 5) {
            seen << QString::number(windows.mainWindow()->isVisible());
            windows.mainWindow()->close();
        }
    };

    EXPECT_EQ(main.Main(windows, {}), 0);

    EXPECT_EQ(seen, (QStringList { "welcome", "1" }));
    EXPECT_EQ(pump.passes, 5);
    EXPECT_TRUE(main.quitRequested);
    // Main itself has unloaded the window and released the channels by the time it returns,
    // although the windows object is still alive here.
    EXPECT_EQ(windows.mainWindow(), nullptr);
    EXPECT_EQ(communication.channel1(), nullptr);
    // Nothing was modified: no question, but the text setup was saved.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(textSetupSaved());
    EXPECT_EQ(help.closeAllCalls, 1);
}

TEST_F(MainWindow, aProjectOnTheCommandLineOpens)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int16_t version = 0;
    ASSERT_TRUE(
        ProgramSettings::saveProjectFile(folder.path() + QLatin1Char('/'), QStringLiteral("Demo"), version));
    // Clears whatever name the save left behind, so that the Demo in the caption has to come from
    // opening the file named on the command line.
    ProgramSettings::projectName.clear();

    ProgramWindows windows;
    QString caption;
    // The caption is read while the loop is running, since the window no longer exists once Main
    // has returned. By pass 2 the project has to be open.
    pump.afterEvents = [&](int pass) {
        if (pass == 2) {
            caption = windows.mainWindow()->windowTitle();
            windows.mainWindow()->close();
        }
    };
    EXPECT_EQ(main.Main(windows, { folder.filePath(QStringLiteral("Demo.ptp")), QStringLiteral("-m") }), 0);

    EXPECT_EQ(caption, QStringLiteral("Tessaline - Project: Demo"));
    EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : boxes.shown[0].text.toStdString());
}

TEST_F(LoadedMainWindow, loadBuildsTheTabStripsAndHandsTheChannelSettings)
{
    // One tab strip over the four windows: the windows' own.
    const auto commTabs = window->findChildren<QTabBar *>(QStringLiteral("tsTabCommunication"));
    ASSERT_EQ(commTabs.size(), 1);
    QTabBar *tabs = commTabs[0];
    EXPECT_EQ(tabs, window->commWindows().tsTabCommunication());
    QStringList captions;
    for (int index = 0; index < tabs->count(); ++index)
        captions << tabs->tabText(index);
    EXPECT_EQ(captions, (QStringList { " ASCII", "  HEX", "Decimal", "Binary" }));
    auto *docTabs = window->findChild<QTabBar *>(QStringLiteral("tsTabDocAndScript"));
    ASSERT_NE(docTabs, nullptr);
    EXPECT_EQ(docTabs->tabText(0), QStringLiteral("Documentation"));
    for (const char *name : { "rtfWin_0", "rtfWin_1", "rtfWin_2", "rtfWin_3" })
        EXPECT_NE(window->findChild<QPlainTextEdit *>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(window->findChild<QWidget *>(QStringLiteral("picCommWindowArea")), nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("frmMain"));
    // The window is registered as the current main window services while it is loaded; the unload
    // test below checks that this ends with it.
    EXPECT_EQ(&MainWindowServices::current(), window);

    // The settings strings are numbered from 0 and the channels from 1, so string 0 belongs to
    // channel 1 and string 1 to channel 2. Loading alone has to hand them over, before the main
    // loop starts.
    EXPECT_EQ(communication.channel1()->channelSettings(), MdCommunication::channelSettingsString(0));
    EXPECT_EQ(communication.channel2()->channelSettings(), MdCommunication::channelSettingsString(1));
    EXPECT_FALSE(window->mainLoopStarted());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessaline"));
}

TEST_F(LoadedMainWindow, captionNamesTheProject)
{
    ProgramSettings::projectName = QStringLiteral("PingPong");
    window->setMainScreenDisplayStatus();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessaline - Project: PingPong"));
    EXPECT_EQ(window->caption(), window->windowTitle());
}

// Each row makes one close request and checks its answer and its side effects together. A user
// close of a modified project asks first and goes on after No or a successful save; Cancel, or Yes
// followed by a cancelled Save As, keeps the window. A session end asks nothing and closes, but
// leaves the text setup unsaved.
TEST_F(LoadedMainWindow, closeRequestsByAnswerAndReason)
{
    struct Case
    {
        frmMain::CloseReason reason;
        bool modified;
        // The reply scripted for the save question. No value means that no box may appear, which
        // the count of boxes checks.
        std::optional<MsgBoxResult> answer;
        // Whether Save As is given a file name. When false, the file dialog has nothing scripted
        // and counts as cancelled, which matters only in rows answered with Yes.
        bool saveSucceeds;
        bool closes;
        // Whether the text setup is written. It differs from closes in the session end rows, which
        // close without writing it.
        bool settingsSaved;
    };
    using R = frmMain::CloseReason;
    const Case cases[] = {
        { R::user, false, std::nullopt, false, true, true },
        { R::user, true, MsgBoxResult::yes, true, true, true },
        { R::user, true, MsgBoxResult::yes, false, false, false },
        { R::user, true, MsgBoxResult::no, false, true, true },
        { R::user, true, MsgBoxResult::cancel, false, false, false },
        { R::sessionEnd, true, std::nullopt, false, true, false },
        { R::sessionEnd, false, std::nullopt, false, true, false },
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        // Stores an empty font size before each row, so that a different value afterwards can only
        // have been written by this row's close.
        SettingsStore::user().setValue(
            QStringLiteral("TextSetup"), QStringLiteral("DispFontSize"), QString());
        boxes.shown.clear();
        fileDialogs.shown.clear();
        // A successful save may leave a path and a name behind. Without them, a Yes has to go
        // through Save As in each row.
        ProgramSettings::projectPath.clear();
        ProgramSettings::projectName.clear();
        if (c.answer)
            boxes.script.push_back(*c.answer);
        main.quitRequested = false;
        communication.commStopped = 0; // running: the close stops it
        // Yes saves through Save As; a cancelled file dialog is a save that did not happen.
        const auto row = static_cast<int>(&c - cases);
        // The row number in the name gives each row a file of its own, so a file saved by row 1
        // cannot satisfy the existence check of a later row.
        const QString saved = folder.filePath(QStringLiteral("Closed%1").arg(row));
        // A successful save uses up two message box answers: the Yes to the save question, queued
        // above, and the Yes to creating the file. Row 1 therefore shows 2 boxes and 1 file
        // dialog, while row 2, with the dialog cancelled, shows 1 of each.
        if (c.saveSucceeds) {
            fileDialogs.script.push_back({ saved, 0 });
            boxes.script.push_back(MsgBoxResult::yes); // create the file
        }
        if (c.modified)
            window->EnableSave();
        else
            window->DisableSave();

        const bool closes = window->Form_QueryUnload(c.reason);

        EXPECT_EQ(closes, c.closes) << row;
        EXPECT_EQ(main.quitRequested, c.closes) << row;
        EXPECT_EQ(boxes.shown.size(), c.answer ? (c.saveSucceeds ? 2u : 1u) : 0u) << row;
        EXPECT_EQ(fileDialogs.shown.size(), c.answer == MsgBoxResult::yes ? 1u : 0u) << row;
        EXPECT_EQ(QFile::exists(saved + QStringLiteral(".ptp")), c.saveSucceeds) << row;
        // The comparison is with the empty text stored at the top of the row, so any other content
        // counts as saved settings.
        const std::optional<QString> fontSize
            = SettingsStore::user().value(QStringLiteral("TextSetup"), QStringLiteral("DispFontSize"));
        EXPECT_EQ(fontSize != QString(), c.settingsSaved) << row;
        // A cancelled close leaves communication running; every other one stops it, and so
        // does the save a Yes asks for, whether it succeeds or not.
        EXPECT_EQ(communication.communicationStopped(), c.closes || c.answer == MsgBoxResult::yes) << row;
    }
    ProgramSettings::projectPath.clear();
}

TEST_F(LoadedMainWindow, theSaveQuestionAsksOnlyForAModifiedProject)
{
    // True tells the caller that it may go on and replace or close the project. An unmodified
    // project gives it without a question; a Yes whose save does not take place gives false.
    EXPECT_TRUE(window->VerifyIfSaveActualProject());
    EXPECT_TRUE(boxes.shown.empty());

    window->EnableSave();
    boxes.script.push_back(MsgBoxResult::yes);
    // The project has no name yet and the user cancels Save As: nothing is saved, so the
    // project is kept.
    EXPECT_FALSE(window->VerifyIfSaveActualProject());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Save changes for this project?"));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Tessaline"));
    EXPECT_EQ(boxes.shown[0].buttons, MsgBoxButtons::yesNoCancel);
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::question);
}

TEST_F(LoadedMainWindow, aSessionEndClosesWithoutQuestion)
{
    window->EnableSave();
    // Has to come before close(), which would otherwise count as a request of the user and ask
    // about the modified project. The text setup stays unsaved, as in the session end rows of the
    // close test.
    window->sessionEnding();
    window->close();

    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(main.quitRequested);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(textSetupSaved());
}

TEST_F(LoadedMainWindow, aCancelledCloseKeepsTheWindowOpen)
{
    window->EnableSave();
    // Cancel has to stop both effects of a close: the window stays visible and quitRequested stays
    // false, so the main loop would carry on.
    boxes.script.push_back(MsgBoxResult::cancel);
    window->close();

    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(main.quitRequested);
}

TEST_F(LoadedMainWindow, aPendingCommandRunsAtTheEndOfThePass)
{
    QStringList ran;
    // Replaces the command's handler with one that records the call, so no options dialog opens.
    // Setting the pending command only notes it; the idle pass runs it and then empties it, so a
    // command runs once.
    window->commands().setHandler(QStringLiteral("Options"), [&] { ran << QStringLiteral("Options"); });
    window->setPendingCommand(QStringLiteral("Options"));
    EXPECT_TRUE(ran.isEmpty());

    main.idleProcessing();
    EXPECT_EQ(ran, QStringList { "Options" });
    EXPECT_TRUE(window->pendingCommand().isEmpty());
}

TEST_F(LoadedMainWindow, unloadReleasesTheChannelObjectsAndClosesEveryWindow)
{
    // A top-level widget without a parent, so it is not closed merely as a child of the main
    // window. Unloading has to find and close it like the program's other windows.
    QWidget findDialog;
    findDialog.setWindowTitle(QStringLiteral("Find"));
    findDialog.show();

    windows.unloadMainWindow();

    EXPECT_FALSE(findDialog.isVisible());
    EXPECT_EQ(communication.channel1(), nullptr);
    EXPECT_EQ(help.closeAllCalls, 1);
    EXPECT_NE(&MainWindowServices::current(), static_cast<MainWindowServices *>(window));
    // The end of start-up releases them again; nothing happens.
    communication.releaseChannelObjects();
}

namespace {

// Sends bytes through the engine's display as the engine does: a header, then the data.
void renderThroughEngine(int16_t direction, const char *bytes)
{
    // The bytes end at the first zero, so a zero byte cannot be sent with this helper. Each goes
    // through unsigned char, which keeps values above 127 from turning negative in the wider
    // element type.
    std::vector<SequenceElement> data;
    for (const char *b = bytes; *b; ++b)
        data.push_back(static_cast<unsigned char>(*b));
    data.push_back(sequenceEndMarker);
    CommDisplay &display = CommDisplay::current();
    display.printHeader(direction, true, QDateTime(), -1);
    // The two positions are the first and the last data element, both included, with the end
    // marker left out. "AT\r\n" gives 4 bytes and a marker, 5 elements in all, so the range is 0
    // to 3.
    display.printAndLogIntCommData(direction, false, data, 0, static_cast<int32_t>(data.size()) - 2);
    // Hands on what the display still holds in its line buffers; the data do not end in a line
    // break in every test. The text shows in the windows only after the next idle pass.
    display.flushLineBuffers(false);
}

QString windowText(const frmMain &window, int representation)
{
    // A missing view gives a text naming it instead of a null access, so that a comparison fails
    // with the name of the widget that was not found.
    const auto *view = window.findChild<QPlainTextEdit *>(QStringLiteral("rtfWin_%1").arg(representation));
    return view ? view->toPlainText() : QStringLiteral("<no rtfWin_%1>").arg(representation);
}

} // namespace

TEST_F(MainWindow, theRendererIsTheEngineDisplayWhileTheProgramWindowsLive)
{
    // The window is loaded by hand here, so the channel objects are created first. The renderer
    // belongs to the life of the windows object, not to that of the main window: it is in place
    // before loading, stays after unloading and goes at the end of the inner block.
    communication.createChannelObjects();
    {
        ProgramWindows windows;
        EXPECT_NE(dynamic_cast<CommDataRenderer *>(&CommDisplay::current()), nullptr);
        windows.loadMainWindow();
        windows.unloadMainWindow();
        EXPECT_NE(dynamic_cast<CommDataRenderer *>(&CommDisplay::current()), nullptr);
    }
    EXPECT_EQ(dynamic_cast<CommDataRenderer *>(&CommDisplay::current()), nullptr);
}

TEST_F(LoadedMainWindow, recordsTheEngineRendersShowInTheWindowsAfterAPass)
{
    renderThroughEngine(0, "AT\r\n");
    renderThroughEngine(1, "OK\r\n");
    CommDisplay::current().printMessage(QStringLiteral("a note\r\n"), false);
    // Rendering only collects records. The window is still empty here, and the idle pass below
    // copies the text into the windows.
    EXPECT_EQ(windowText(*window, 0), QString());

    main.idleProcessing();

    // Both directions and the message have to arrive in the same pass. In hex the line ends are
    // visible as well: "AT\r\n" is 41 54 0D 0A and "OK\r\n" is 4F 4B 0D 0A.
    const QString ascii = windowText(*window, 0);
    EXPECT_TRUE(ascii.contains(QStringLiteral("AT"))) << ascii.toStdString();
    EXPECT_TRUE(ascii.contains(QStringLiteral("OK"))) << ascii.toStdString();
    EXPECT_TRUE(ascii.contains(QStringLiteral("a note"))) << ascii.toStdString();
    const QString hex = windowText(*window, 1);
    EXPECT_TRUE(hex.contains(QStringLiteral("41 54 0D 0A"))) << hex.toStdString();
    EXPECT_TRUE(hex.contains(QStringLiteral("4F 4B 0D 0A"))) << hex.toStdString();
}

TEST_F(LoadedMainWindow, ctrlWInAWindowClearsEveryWindowAndWhatIsPendingAtTheEndOfThePass)
{
    renderThroughEngine(0, "first");
    main.idleProcessing();
    ASSERT_TRUE(windowText(*window, 0).contains(QStringLiteral("first")));

    auto *ascii = window->findChild<QPlainTextEdit *>(QStringLiteral("rtfWin_0"));
    // The key goes to a single text window, yet it leaves a command for the main window, so all
    // four representations are cleared and not just the one with the focus.
    QTest::keyClick(ascii, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(window->pendingCommand(), QStringLiteral("Clean"));
    // Pending until the end of the pass: this one copies the new text first, then clears.
    renderThroughEngine(0, "second");
    main.idleProcessing();

    for (int representation = 0; representation < 4; ++representation)
        EXPECT_EQ(windowText(*window, representation), QString()) << representation;
    // A second pass shows that "second" was really dropped: text still waiting in the renderer
    // would appear in the window now.
    main.idleProcessing();
    EXPECT_EQ(windowText(*window, 0), QString());
}

TEST_F(LoadedMainWindow, theCentralRefreshShowsTheOverlayAndRendersOnlyEnabledWindows)
{
    // The enabled windows are a program-wide setting, so the values are kept here and put back
    // below.
    const auto enabledBefore = ProgramSettings::commWindowModeEnabled;
    auto *snapshotOverlay = window->findChild<QWidget *>(QStringLiteral("picSnapshotMode"));
    ASSERT_NE(snapshotOverlay, nullptr);
    EXPECT_FALSE(snapshotOverlay->isVisible());

    communication.snapshotArmed = true;
    window->setMainScreenDisplayStatus();
    EXPECT_TRUE(snapshotOverlay->isVisible());
    communication.snapshotArmed = false;
    window->setMainScreenDisplayStatus();
    EXPECT_FALSE(snapshotOverlay->isVisible());

    // The options dialog's path: new settings, then the refresh that recomputes what is rendered.
    ProgramSettings::commWindowModeEnabled[2] = false;
    // The choice of windows to render is taken over by this call. The setting is put back right
    // after it, yet window 2, Decimal, still stays empty when data are rendered, because nothing
    // has recomputed the choice since.
    window->commWindows().updateAfterOptionsChanged();
    ProgramSettings::commWindowModeEnabled = enabledBefore;
    renderThroughEngine(0, "A");
    main.idleProcessing();

    EXPECT_EQ(windowText(*window, 2), QString());
    EXPECT_FALSE(windowText(*window, 1).isEmpty());
}

TEST_F(LoadedMainWindow, projectSettingsCommandsOpenTheDialogOnTheirTabAndHandTheChannelsOverAfterwards)
{
    for (const auto &[command, tab] :
        { std::pair { "ProjectSettings", 0 }, { "ProjectSettings2", 1 }, { "ProjectSettings3", 2 } }) {
        // Stays -1 when the dialog never appears, which matches no tab, so the check after the
        // pass fails instead of passing by default.
        int shownOnTab = -1;
        // The dialog is answered as Escape would, as soon as it runs modally.
        QTimer poll;
        // The idle pass blocks inside the dialog's own event loop, and this timer fires there. It
        // looks for the dialog every millisecond, ignores other modal widgets by their object
        // name, and stops before rejecting so that it answers once.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog->objectName() != QLatin1String("frmProjectSettings"))
                return;
            poll.stop();
            shownOnTab = dialog->findChild<QTabBar *>(QStringLiteral("tbsOptions"))->currentIndex();
            dialog->reject();
        });
        poll.start(1);
        // Plants a channel text that differs from the project's, so that finding the project's
        // settings afterwards proves that they were handed over again, even though the dialog was
        // cancelled.
        communication.channel1()->setChannelSettings(QStringLiteral("COM9"));
        window->setPendingCommand(QLatin1String(command));
        main.idleProcessing();
        EXPECT_EQ(shownOnTab, tab) << command;
        EXPECT_EQ(communication.channel1()->channelSettings(), MdCommunication::channelSettingsString(0))
            << "Cancel too hands the project's channels over: " << command;
    }
}

namespace {

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Types text into the documentation box while the pair is shown; the next switch stores it.
void typeDocumentation(frmMain &window, int16_t ActionId, int16_t EventId, const QString &text)
{
    // The box belongs to one pair at a time, so the pair has to be chosen before the text is set.
    // Action n with event -1 is send sequence n, -1 with n is receive sequence n, and -1 with -1
    // is the project as a whole.
    window.showSequenceDoc(ActionId, EventId);
    window.rtfDoc()->setPlainText(text);
}

// A loaded window with the send sequence Ping and the receive sequence Pong; the lists are
// emptied again afterwards.
class DocumentedMainWindow : public LoadedMainWindow
{
protected:
    // Entry 0 of each list can be used right after the allocation. It is given its name first, and
    // then another element is added behind it.
    DocumentedMainWindow()
    {
        using namespace modSequenceManagement;
        allocateSequenceLists();
        sendSeqList[0].name = QStringLiteral("Ping");
        sendSeq_addNewElement();
        receiveSeqList[0].name = QStringLiteral("Pong");
        receiveSeq_addNewElement();
    }
    ~DocumentedMainWindow() override
    {
        // The lists are shared by the whole program and outlive the window, so Ping and Pong would
        // otherwise still be there for the next test.
        modSequenceManagement::clearSendSeqList();
        modSequenceManagement::clearReceiveSeqList();
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(DocumentedMainWindow, theDocumentationGoesWithTheProjectThroughItsNotesFile)
{
    const QString path = folder.path() + QLatin1Char('/');
    window->EnableSave();
    typeDocumentation(*window, 0, -1, QStringLiteral("Sends PING."));
    typeDocumentation(*window, -1, 0, QStringLiteral("Reply to Ping."));
    typeDocumentation(*window, -1, -1, QStringLiteral("Pump test bench."));
    // This switch stores the project's text typed just before and leaves the receive sequence's
    // notes in the box, so the save below also has to bring the same pair back into view.
    window->showSequenceDoc(-1, 0);
    int16_t version = 0;
    ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QStringLiteral("Demo"), version));
    EXPECT_EQ(window->rtfDoc()->toPlainText(), QStringLiteral("Reply to Ping.")) << "shown as before";
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Demo.ptn"))));

    ProgramSettings::newProject();
    // The new project has to empty the stored notes as well; otherwise the texts found after
    // opening could be left over from before and would prove nothing about the file.
    EXPECT_EQ(window->notesMgr.rtfDocNotepadPart, QString());
    ASSERT_TRUE(ProgramSettings::openProject(folder.filePath(QStringLiteral("Demo.ptp")), false, false));
    // Opening shows the project's own notes whatever pair was shown at the save. The two switches
    // that follow fetch the sequences' notes, which shows that the file kept the three texts
    // apart.
    EXPECT_EQ(window->rtfDoc()->toPlainText(), QStringLiteral("Pump test bench."));
    EXPECT_TRUE(window->rtfDoc()->isReadOnly()) << "locked";
    window->showSequenceDoc(0, -1);
    EXPECT_EQ(window->rtfDoc()->toPlainText(), QStringLiteral("Sends PING."));
    window->showSequenceDoc(-1, 0);
    EXPECT_EQ(window->rtfDoc()->toPlainText(), QStringLiteral("Reply to Ping."));
    EXPECT_TRUE(boxes.shown.empty());
}

// Opening a documented project shows its notes where the area was minimised; a project without
// notes, and an added list, leave the area as it is.
TEST_F(DocumentedMainWindow, aDocumentedProjectShowsItsMinimisedNotes)
{
    const QString path = folder.path() + QLatin1Char('/');
    int16_t version = 0;
    window->EnableSave();
    // Saved before anything is typed, so no notes file is written. This gives a project without
    // notes to compare with Demo.
    ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QStringLiteral("Bare"), version));
    ASSERT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Bare.ptn"))));
    typeDocumentation(*window, -1, -1, QStringLiteral("Pump test bench."));
    window->showSequenceDoc(-1, -1);
    window->EnableSave();
    version = 0;
    ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QStringLiteral("Demo"), version));

    const struct
    {
        const char *file;
        bool add;
        bool shown;
    } cases[] = { { "Bare.ptp", false, false }, { "Demo.ptp", true, false }, { "Demo.ptp", false, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        SCOPED_TRACE(c.add);
        // Minimises the area again for each case, since the state left by the previous one would
        // hide whether this opening changed it.
        window->setDocAndScriptVisibility(false);
        ASSERT_FALSE(window->rtfDoc()->isVisibleTo(window));
        ASSERT_TRUE(ProgramSettings::openProject(folder.filePath(QLatin1String(c.file)), false, c.add));
        EXPECT_EQ(window->docAreaVisible(), c.shown);
        EXPECT_EQ(window->rtfDoc()->isVisibleTo(window), c.shown);
    }
    EXPECT_EQ(window->rtfDoc()->toPlainText(), QStringLiteral("Pump test bench."));
    EXPECT_TRUE(window->rtfDoc()->isReadOnly()) << "locked";
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
}

// Notes of many small groups are laid out in the box once, not after every run of text.
TEST_F(DocumentedMainWindow, notesOfManyRunsFillTheBoxInOneEdit)
{
    const QString path = folder.path() + QLatin1Char('/');
    int16_t version = 0;
    window->EnableSave();
    ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QStringLiteral("Runs"), version));
    QByteArray notes = "{\\rtf1\\ansi \\par |~~~~ TESSALINE PROJECT DOCUMENTATION\\par\\par ";
    // Alternates a plain y with a bold x, so neighbouring characters differ in format and cannot
    // merge: 2000 runs of one character each, 2000 characters in all.
    for (int run = 0; run < 2000; ++run)
        notes += run % 2 ? "{\\b x}" : "y";
    notes += "}";
    QFile file(folder.filePath(QStringLiteral("Runs.ptn")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(notes);
    file.close();

    int changes = 0;
    // Counts the edits of the document. Inserting run by run would give about 2000 of them; the
    // bound of 40 leaves room for a few edits around the single fill without fixing their exact
    // number.
    QObject::connect(window->rtfDoc()->document(), &QTextDocument::contentsChange, window,
        [&changes](int, int, int) { ++changes; });
    ASSERT_TRUE(ProgramSettings::openProject(folder.filePath(QStringLiteral("Runs.ptp")), false, false));
    EXPECT_EQ(window->rtfDoc()->toPlainText().size(), 2000);
    EXPECT_LT(changes, 40) << "not one per run";
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
}

// Every text set into the box is laid out anew: opening a project sets its notes once, and
// saving, which stores the shown text and shows it again, sets nothing. What the box shows is
// never taken for the stored text it showed once the box has changed.
TEST_F(DocumentedMainWindow, theNotesAreSetIntoTheBoxOnceWhenOpenedAndNotAgainWhenSaved)
{
    const QString path = folder.path() + QLatin1Char('/');
    const QString notes = QStringLiteral("Pump test bench.");
    window->EnableSave();
    typeDocumentation(*window, 0, -1, QStringLiteral("Sends PING."));
    typeDocumentation(*window, -1, -1, notes);
    int16_t version = 0;
    ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QStringLiteral("Demo"), version));
    ProgramSettings::newProject();
    int fills = 0;
    // Counts as a fill only an edit that adds at least the 16 characters of the notes and leaves
    // exactly the notes in the box. Emptying the box or showing another text is not counted.
    QObject::connect(
        window->rtfDoc()->document(), &QTextDocument::contentsChange, window, [&](int, int, int added) {
            if (added >= notes.size() && window->rtfDoc()->toPlainText() == notes)
                ++fills;
        });

    ASSERT_TRUE(ProgramSettings::openProject(path + QStringLiteral("Demo.ptp"), false, false));
    EXPECT_EQ(window->rtfDoc()->toPlainText(), notes);
    EXPECT_EQ(fills, 1);
    // Starts the count again, so that the one fill from opening is not held against the save.
    fills = 0;
    window->EnableSave();
    ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QStringLiteral("Demo"), version));
    EXPECT_EQ(window->rtfDoc()->toPlainText(), notes);
    EXPECT_EQ(fills, 0);

    // A reset shows the stored notes, not what the box was changed to.
    window->rtfDoc()->setPlainText(QStringLiteral("Scratch, never stored."));
    // The scratch text was put in behind the notes manager's back. If the box were still taken to
    // show the stored notes, the reset would skip setting them and the scratch text would stay.
    window->ResetSequenceDoc();
    EXPECT_EQ(window->rtfDoc()->toPlainText(), notes);
    window->showSequenceDoc(0, -1);
    EXPECT_EQ(window->rtfDoc()->toPlainText(), QStringLiteral("Sends PING."));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
}

// A notes file larger than the box can show, or that it could show only after minutes of work (a
// word of a million letters, a paragraph of a great many line breaks), is refused with its
// reason, like a broken one.
TEST_F(DocumentedMainWindow, notesTooLargeForTheBoxAreRefusedWithTheReason)
{
    const QString path = folder.path() + QLatin1Char('/');
    // Each body passes the limit its reason names. Runs has 150001 times 2 pieces, 300002. Chars
    // has 16 paragraphs of 400000, 6400000 in total, while each stays under the 500000 of a
    // paragraph. Lines has 150000 breaks and so 150001 lines, and Breaks reaches 400001 the same
    // way with line breaks inside one paragraph.
    const struct
    {
        const char *name;
        // The RTF content without the opening group and the closing brace, which are added when
        // the file is written. Word is a single paragraph of 999000 letters; Accents has 495000
        // pairs of letter and accent, 990000 characters, with too few accents on each letter to
        // count as a long run of marks.
        QByteArray body;
        QString reason;
    } cases[] = {
        { "Runs", QByteArray("{\\b x}y").repeated(ProjectNotesDocument::maximumRuns / 2 + 1),
            QStringLiteral(
                "The notes hold 300002 pieces of formatted text, more than the 300000 the documentation "
                "box can show.") },
        { "Chars", (QByteArray(400000, 'a') + "\\par ").repeated(16),
            QStringLiteral(
                "The notes hold 6400000 characters, more than the 6000000 the documentation box can "
                "show.") },
        { "Lines", QByteArray("\\par ").repeated(ProjectNotesDocument::maximumLines),
            QStringLiteral(
                "The notes hold 150001 lines, more than the 150000 the documentation box can show.") },
        { "Breaks", QByteArray("x\\line ").repeated(400000),
            QStringLiteral(
                "The notes hold 400001 lines, more than the 150000 the documentation box can show.") },
        { "Word", QByteArray(999000, 'a'),
            QStringLiteral("The notes hold 999000 characters in one paragraph, more than the 500000 the "
                           "documentation box can show.") },
        { "Accents", QByteArray("a\\u769?").repeated(495000),
            QStringLiteral("The notes hold 990000 characters in one paragraph, more than the 500000 the "
                           "documentation box can show.") },
        // Two hundred letters with 4,998 accents each, twenty to a paragraph.
        { "Marks", (("a" + QByteArray("\\u769?").repeated(4998) + " ").repeated(20) + "\\par ").repeated(10),
            QStringLiteral("The notes hold 33200 runs of 30 combining marks beyond the first 30 on a letter, "
                           "more than the 5000 the documentation box can show.") },
        // Latin, Hebrew and Arabic letters in turn: the direction changes at every letter.
        { "Scripts", (QByteArray("a\\u1513?\\u1587?").repeated(25000) + "\\par ").repeated(3),
            QStringLiteral("The notes hold 225000 stretches of text in one script (Latin, Hebrew, Arabic, "
                           "...), more than the 200000 the documentation box can show.") },
    };
    // Marks leaves 4968 accents beyond the first 30 on a letter; in runs of 30 that is 166 with
    // the last one partly filled, and 200 letters make 33200. Scripts has 3 changes in each of
    // 25000 groups in 3 paragraphs, 225000 in all, with only 75000 characters to a paragraph.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        int16_t version = 0;
        window->EnableSave();
        // Writes a valid project first, so that the notes file put beside it is the one reason for
        // the opening to fail.
        ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QLatin1String(c.name), version));
        QFile file(folder.filePath(QLatin1String(c.name) + QStringLiteral(".ptn")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi " + c.body + "}");
        file.close();

        EXPECT_FALSE(ProgramSettings::openProject(
            folder.filePath(QLatin1String(c.name) + QStringLiteral(".ptp")), false, false));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral("Error opening project documentation ") + QLatin1String(c.name)
                + QStringLiteral(".ptn - check if file is already open in second application, e.g. Word.\n\n")
                + c.reason);
        // A refused notes file fails the opening as a whole: no project is left half open under
        // its name.
        EXPECT_EQ(ProgramSettings::projectName, QString()) << "an empty project";
    }
}

// Types characters that no key of the test's keyboard has.
void typeCharacters(QWidget &widget, const QString &characters)
{
    // Sends one key press and release for each UTF-16 unit, with the character as the event's
    // text. A character outside the basic plane would arrive as two separate halves, so the helper
    // suits characters such as U+0301.
    for (const QChar character : characters)
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// Letters crafted to carry thousands of accents are shown with the accents in runs of 30, a
// grapheme joiner between runs, as are accents typed into the box; the notes saved hold the
// same, so they show as quickly when opened again, and lose no accent.
TEST_F(DocumentedMainWindow, longRunsOfAccentsAreShownAndSavedInRunsOfThirty)
{
    const QString path = folder.path() + QLatin1Char('/');
    int16_t version = 0;
    window->EnableSave();
    ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QStringLiteral("Accents"), version));
    QFile file(folder.filePath(QStringLiteral("Accents.ptn")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A paragraph at the limit of its characters before the joiners go in: a letter with nearly as
    // many accents as the joiners allow (the typing below adds two), then plain letters.
    const int accents = int(ProjectNotesDocument::maximumMarkRunBreaks - 10) * StreamSafeText::maximumMarks;
    // Fills the first paragraph exactly to its limit. With the limits of 5000 breaks, 30 marks and
    // 500000 characters, the accents number 4990 times 30, 149700, which leaves 350299 letters
    // beside the one that carries the accents.
    const int letters = int(ProjectNotesDocument::maximumParagraphCharacters) - 1 - accents;
    // The second paragraph is a b with 29 accents, one short of a full run. The first accent typed
    // there still fits, and the next one needs a joiner.
    file.write("{\\rtf1\\ansi \\par |~~~~ TESSALINE PROJECT DOCUMENTATION\\par\\par a"
        + QByteArray("\\u769?").repeated(accents) + QByteArray(letters, 'x') + "\\par b"
        + QByteArray("\\u769?").repeated(29) + "}");
    file.close();
    const QString acute(QChar(0x0301));
    const QString joiner(QChar(StreamSafeText::graphemeJoiner));

    ASSERT_TRUE(ProgramSettings::openProject(folder.filePath(QStringLiteral("Accents.ptp")), false, false));
    QTextEdit &box = *window->rtfDoc();
    const QString read = QLatin1Char('a') + acute.repeated(accents) + QString(letters, QLatin1Char('x'))
        + QLatin1Char('\n') + QLatin1Char('b');
    EXPECT_LE(tess::test::longestRunOfMarks(box.toPlainText()), StreamSafeText::maximumMarks);
    // Taking the joiners out has to give back the text of the file exactly, so the breaking
    // neither drops nor reorders a character.
    EXPECT_EQ(box.toPlainText().remove(joiner), read + acute.repeated(29));

    window->setDocumentationLock(false);
    box.setFocus();
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    box.setTextCursor(cursor);
    // Typed at the end, the 40 accents bring the b to 69: runs of 30, 30 and 9, with two joiners
    // between them.
    typeCharacters(box, acute.repeated(40));
    // One past the start of the last block is right behind the b, in front of its accents. The run
    // there is already full, so the three accents typed next would make it 33 long if it were not
    // broken anew.
    cursor.setPosition(box.document()->lastBlock().position() + 1);
    box.setTextCursor(cursor);
    typeCharacters(box, acute.repeated(3));
    const QString typed = box.toPlainText();
    EXPECT_LE(tess::test::longestRunOfMarks(typed), StreamSafeText::maximumMarks);
    // The b now carries 72 accents: 29 from the file, 40 typed at the end and 3 typed at the
    // front.
    EXPECT_EQ(QString(typed).remove(joiner), read + acute.repeated(72));

    ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QStringLiteral("Accents"), version));
    ProgramSettings::newProject();
    ASSERT_TRUE(ProgramSettings::openProject(folder.filePath(QStringLiteral("Accents.ptp")), false, false));
    // Compared with the joiners left in, so the saved notes hold the text as it was shown and
    // reading them adds no second set of joiners.
    EXPECT_EQ(box.toPlainText(), typed);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
}

// A key is checked only in the measure it changes, so a typed accent may still add the joiner
// past the reader's limit: such notes are not saved, the reason is told, the notes file on disk
// stays as it was and the project stays modified.
TEST_F(DocumentedMainWindow, notesTheReaderWouldRefuseAreNotSaved)
{
    const QString path = folder.path() + QLatin1Char('/');
    int16_t version = 0;
    window->EnableSave();
    ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QStringLiteral("Edge"), version));
    QFile file(folder.filePath(QStringLiteral("Edge.ptn")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lands exactly on the limit: 5001 times 30 is 150030 accents, and the 150000 beyond the first
    // 30 make 5000 runs. The file therefore still opens, and one run more is too many.
    const int accents = int(ProjectNotesDocument::maximumMarkRunBreaks + 1) * StreamSafeText::maximumMarks;
    file.write("{\\rtf1\\ansi \\par |~~~~ TESSALINE PROJECT DOCUMENTATION\\par\\par a"
        + QByteArray("\\u769?").repeated(accents) + "\\par b}");
    file.close();
    ASSERT_TRUE(ProgramSettings::openProject(folder.filePath(QStringLiteral("Edge.ptp")), false, false));
    ASSERT_TRUE(boxes.shown.empty()) << "at the limit, not past it";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reads the notes file before any typing, to compare it byte for byte after the refused save.
    const QByteArray stored = file.readAll();
    file.close();

    window->setDocumentationLock(false);
    QTextEdit &box = *window->rtfDoc();
    box.setFocus();
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    box.setTextCursor(cursor);
    // 31 accents on the b are one more than a run holds. That adds a single run beyond the first
    // 30, the 5001st in the notes, which the save has to refuse.
    typeCharacters(box, QString(QChar(0x0301)).repeated(StreamSafeText::maximumMarks + 1));
    ASSERT_TRUE(window->projectModified());

    EXPECT_FALSE(ProgramSettings::saveProjectFile(path, QStringLiteral("Edge"), version));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("more than the 5000")))
        << boxes.shown[0].text.toStdString();
    // Had the failed save cleared the modified state, closing the program would ask nothing and
    // the typed text would be lost.
    EXPECT_TRUE(window->projectModified());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == stored) << "the notes file stays";
}

// Texts of great size pasted into the notes are saved with the project and open again with it:
// a log of 21,000 short lines, and a hex dump of 150,000 characters in one line.
TEST_F(DocumentedMainWindow, largeTextsPastedIntoTheNotesAreSavedAndOpenAgain)
{
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installedClipboard { clipboard };
    const QString path = folder.path() + QLatin1Char('/');
    const QString log = QStringLiteral("RX 0A 1B C\n").repeated(21000);
    // The pattern has 18 characters and the division rounds down to 8333 repeats, so the line is
    // 149994 characters long, well within the 500000 of one paragraph.
    const QString dump = QStringLiteral("0A 1B 2C 3D 4E 5F ").repeated(150000 / 18);
    const struct
    {
        const char *name;
        QString pasted;
        // The text expected after opening again. The log loses its final line break on the way, so
        // it is compared without its last character; the dump keeps its trailing blank.
        QString shown;
    } cases[] = {
        { "Log", log, log.chopped(1) },
        { "Dump", dump, dump },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSettings::newProject();
        int16_t version = 0;
        window->EnableSave();
        // Gives the project a name and a place on disk, so that the Save action further down can
        // write to it without asking for a file.
        ASSERT_TRUE(ProgramSettings::saveProjectFile(path, QLatin1String(c.name), version));
        window->setDocumentationLock(false);
        clipboard.setText(c.pasted, ClipboardFormat::plainText);
        window->findChild<QAction *>(QStringLiteral("mnuNotePopPaste"))->trigger();
        window->findChild<QAction *>(QStringLiteral("mnuFileSave"))->trigger();
        ASSERT_FALSE(window->projectModified()) << "saved";
        ProgramSettings::newProject();

        ASSERT_TRUE(ProgramSettings::openProject(
            folder.filePath(QLatin1String(c.name) + QStringLiteral(".ptp")), false, false));
        EXPECT_EQ(ProgramSettings::projectName, QLatin1String(c.name));
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, each well over a
        // hundred thousand characters, when they differ.
        EXPECT_TRUE(window->rtfDoc()->toPlainText() == c.shown) << "the text as pasted";
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    }
}

// What the reader would refuse never enters the box: a paste, a key or a drop that would take the
// notes past a limit is refused with the reason before anything changes, and the project stays as
// it was; what stays within the limit is taken.
// A text too large for the box on its own, as plain text or as RTF, is refused with the reason
// before a document is built of it; the box stays as it was.
TEST_F(DocumentedMainWindow, aPasteTooLargeOnItsOwnIsRefusedWithTheReason)
{
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installedClipboard { clipboard };
    QTextEdit &box = *window->rtfDoc();
    window->setDocumentationLock(false);
    // Marks the project as unmodified, so the check after each refused paste shows that the
    // attempt did not set the modified state.
    window->DisableSave();
    const QString shown = box.toPlainText();
    const QString refused = QStringLiteral(
        "The documentation is left as it was. The notes hold 150001 lines, more than the 150000 the "
        "documentation box can show.");
    // Both texts hold 150000 breaks, which makes 150001 lines, one more than allowed. That gives
    // the same reason for either format.
    const struct
    {
        const char *what;
        ClipboardFormat format;
        QString text;
    } cases[] = {
        { "plain text", ClipboardFormat::plainText,
            QStringLiteral("x\n").repeated(ProjectNotesDocument::maximumLines) },
        { "RTF", ClipboardFormat::richText,
            QStringLiteral("{\\rtf1 ")
                + QStringLiteral("x\\par ").repeated(ProjectNotesDocument::maximumLines)
                + QStringLiteral("}") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.shown.clear();
        // Empties the clipboard between the cases, so the RTF case cannot fall back on the plain
        // text of the case before.
        clipboard.clear();
        clipboard.setText(c.text, c.format);
        window->findChild<QAction *>(QStringLiteral("mnuNotePopPaste"))->trigger();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, refused);
        EXPECT_TRUE(box.toPlainText() == shown) << "unchanged";
        EXPECT_FALSE(window->projectModified());
    }
}

TEST_F(DocumentedMainWindow, aPasteOrAKeyThatWouldPassALimitIsRefusedWithTheReason)
{
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installedClipboard { clipboard };
    QTextEdit &box = *window->rtfDoc();
    QAction &paste = *window->findChild<QAction *>(QStringLiteral("mnuNotePopPaste"));
    window->setDocumentationLock(false);
    // As many lines as the box shows: the last one is empty.
    const QString full = QStringLiteral("x\n").repeated(ProjectNotesDocument::maximumLines - 1);
    // 149999 line breaks make 150000 lines, exactly the limit, so this paste is accepted and the
    // box is full for the attempts that follow.
    clipboard.setText(full, ClipboardFormat::plainText);
    paste.trigger();
    ASSERT_TRUE(box.toPlainText() == full);
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    // The accepted paste has modified the project. Clearing that here lets the checks below tell
    // whether a refused attempt modifies it again.
    window->DisableSave();
    const QString refused = QStringLiteral(
        "The documentation is left as it was. The notes hold 150001 lines, more than the 150000 the "
        "documentation box can show.");

    clipboard.setText(QStringLiteral("y\nz"), ClipboardFormat::plainText);
    paste.trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, refused);
    EXPECT_TRUE(box.toPlainText() == full) << "unchanged";
    EXPECT_FALSE(window->projectModified());

    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, refused);
    EXPECT_TRUE(box.toPlainText() == full) << "unchanged";
    EXPECT_FALSE(window->projectModified());

    QMimeData dragged;
    dragged.setText(QStringLiteral("y\nz"));
    // Dragged over the box and dropped there through the window, as the desktop does.
    const QPointF at = box.viewport()->mapTo(window, box.viewport()->rect().center());
    // The events go to the native window, so the position is given in the main window's
    // coordinates. The drag has to enter before the drop, as Qt passes a drop on to the widget the
    // drag has entered.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &drop);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].text, refused);
    EXPECT_TRUE(box.toPlainText() == full) << "unchanged";
    EXPECT_FALSE(window->projectModified());

    // A letter adds no line, so the full box still takes it. This shows that the limit on lines
    // does not block typing altogether, and that the refusals left the cursor at the end of the
    // text.
    QTest::keyClick(&box, Qt::Key_A);
    EXPECT_TRUE(box.toPlainText() == full + QLatin1Char('a'));
    EXPECT_TRUE(window->projectModified());
    EXPECT_EQ(boxes.shown.size(), 3u);
}

// A text with a word far too long for a line is laid out breaking lines anywhere, which takes
// a time in step with its length; every other text breaks lines between words as before.
TEST_F(DocumentedMainWindow, onlyATextWithAVeryLongWordBreaksLinesAnywhere)
{
    int16_t version = 0;
    window->EnableSave();
    ASSERT_TRUE(
        ProgramSettings::saveProjectFile(folder.path() + QLatin1Char('/'), QStringLiteral("Blob"), version));
    QFile file(folder.filePath(QStringLiteral("Blob.ptn")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Holds two sections, each opened by a heading line: short project notes, and for send
    // sequence 0, Ping, a single word of 20000 letters. One file thus covers both ways of breaking
    // lines.
    file.write(
        "{\\rtf1\\ansi \\par |~~~~ TESSALINE PROJECT DOCUMENTATION\\par\\par Pump test bench.\\par\\par "
        "|~~~~ TESSALINE SEND SEQUENCE INDEX= 0    NAME=Ping\\par\\par "
        + QByteArray(20000, 'a') + "}");
    file.close();

    ASSERT_TRUE(ProgramSettings::openProject(folder.filePath(QStringLiteral("Blob.ptp")), false, false));
    QTextEdit &box = *window->rtfDoc();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Pump test bench."));
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    window->showSequenceDoc(0, -1);
    EXPECT_EQ(box.toPlainText(), QString(20000, QLatin1Char('a')));
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAnywhere);
    window->showSequenceDoc(-1, -1);
    // Going back to the short notes has to restore the usual wrapping. The mode belongs to the
    // box, so it would otherwise stay with whatever text is shown next.
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
}

TEST_F(DocumentedMainWindow, aBrokenNotesFileIsToldAndNothingOfTheProjectIsLost)
{
    window->EnableSave();
    typeDocumentation(*window, 0, -1, QStringLiteral("Sends PING."));
    int16_t version = 0;
    ASSERT_TRUE(
        ProgramSettings::saveProjectFile(folder.path() + QLatin1Char('/'), QStringLiteral("Demo"), version));
    const QString notes = folder.filePath(QStringLiteral("Demo.ptn"));
    const QString project = folder.filePath(QStringLiteral("Demo.ptp"));
    {
        QFile file(notes);
        // Cutting the file in half leaves its outer RTF group open, which is the reason the
        // message has to give.
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    // Taken after the cut, so the comparison at the end shows whether the failed opening wrote to
    // either file.
    const QByteArray notesBytes = fileBytes(notes);
    const QByteArray projectBytes = fileBytes(project);

    EXPECT_FALSE(ProgramSettings::openProject(project, false, false));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("Error opening project documentation Demo.ptn - check if file is already open in "
                       "second application, e.g. Word.\n\nThe RTF text ends before its groups are closed."));
    EXPECT_EQ(fileBytes(notes), notesBytes);
    EXPECT_EQ(fileBytes(project), projectBytes);
}

TEST_F(LoadedMainWindow, startLoggingShowsTheLoggingDialogAndOpensTheFilesItNames)
{
    tess::test::ScopedLogSettings logSettings;
    QTemporaryDir folder;
    MdLogFile::logBaseFilePath = folder.filePath(QStringLiteral("run"));
    QTimer poll;
    // Started before the menu command, because the command does not return while the logging
    // dialog is open. The timer runs inside the dialog's event loop, switches on one more log and
    // confirms.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != QLatin1String("frmSaveLogFileDlg"))
            return;
        poll.stop();
        // Only this box is clicked, yet both run_asc.txt and run_hex.txt are expected below, so
        // the ASCII log has to be ticked already when the dialog opens.
        dialog->findChild<QAbstractButton *>(QStringLiteral("CheckLog_1"))->click();
        dialog->findChild<QAbstractButton *>(QStringLiteral("cmdOK"))->click();
    });
    poll.start(1);
    window->mnuToolsStartLogging_Click();

    EXPECT_TRUE(LogFiles::current().logging());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("run_asc.txt"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("run_hex.txt"))));
    EXPECT_EQ(communication.slowCycleCount, -4);
    window->mnuToolsStopLogging_Click();
    EXPECT_FALSE(LogFiles::current().logging());
    EXPECT_TRUE(boxes.shown.empty());
}

namespace {

QToolButton *symbol(const frmMain &window, int index)
{
    // Index 0 is the locked symbol, 1 the unlocked one and 2 the way back to the project's notes.
    return window.findChild<QToolButton *>(QStringLiteral("imgLockDoc_%1").arg(index));
}

QString title(const frmMain &window)
{
    return window.findChild<QLabel *>(QStringLiteral("lblTitle_3"))->text();
}

// Which of the locked, unlocked and back symbols show.
std::vector<bool> symbols(const frmMain &window)
{
    // Asks for the symbols' own hidden state, not isVisible(), which would also be false whenever
    // a parent is not shown.
    return { !symbol(window, 0)->isHidden(), !symbol(window, 1)->isHidden(), !symbol(window, 2)->isHidden() };
}

} // namespace

TEST_F(DocumentedMainWindow, theLockRefusesEditsBlinksAndOnlyUnlockedEditsModifyTheProject)
{
    // Begins with the project's notes, locked and empty. The box then shows a placeholder instead
    // of nothing: defaultText(3) while locked and defaultText(1) once unlocked.
    window->ResetSequenceDoc();
    QTextEdit *box = window->rtfDoc();
    EXPECT_EQ(title(*window), QStringLiteral("About project "));
    EXPECT_EQ(symbols(*window), (std::vector { true, false, false }));
    EXPECT_EQ(box->toPlainText(), ClProjectNotesMgr::defaultText(3));

    box->setFocus();
    // Tries a letter, a paste, Ctrl+D and Delete, since each could reach the text by a different
    // way. The placeholder has to survive all of them and the project must stay unmodified.
    for (const auto &[key, modifiers] :
        { std::pair { Qt::Key_X, Qt::NoModifier }, { Qt::Key_V, Qt::ControlModifier },
            { Qt::Key_D, Qt::ControlModifier }, { Qt::Key_Delete, Qt::NoModifier } }) {
        QTest::keyClick(box, key, modifiers);
        EXPECT_EQ(box->toPlainText(), ClProjectNotesMgr::defaultText(3)) << key;
    }
    EXPECT_FALSE(window->projectModified());
    EXPECT_TRUE(symbol(*window, 0)->isHidden()) << "blinks off";
    // The lock symbol comes back by a timer, so the test keeps processing events until it shows,
    // for at most ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!symbol(*window, 0)->isHidden(), 10000);
    // Delete deletes nothing in locked notes and leaves the lock as it is.
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_FALSE(symbol(*window, 0)->isHidden());

    symbol(*window, 0)->click();
    EXPECT_EQ(symbols(*window), (std::vector { false, true, false }));
    EXPECT_EQ(box->toPlainText(), ClProjectNotesMgr::defaultText(1));
    // The first key has to replace the placeholder, not add to it: the box ends up with "Bench."
    // alone.
    QTest::keyClicks(box, QStringLiteral("Bench."));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Bench."));
    EXPECT_TRUE(window->projectModified());

    // The lock state carries over to the sequence's notes, which stay unlocked. The back symbol
    // appears because the box no longer shows the project's notes.
    window->showSequenceDoc(0, -1);
    EXPECT_EQ(title(*window), QStringLiteral("About Send Sequence Index 0 : Ping"));
    EXPECT_EQ(symbols(*window), (std::vector { false, true, true }));
    symbol(*window, 1)->click();
    EXPECT_EQ(symbols(*window), (std::vector { true, false, true }));
    EXPECT_EQ(box->toPlainText(), ClProjectNotesMgr::defaultText(3));
    // Going back changes only what is shown: the notes stay locked, and the text typed earlier
    // returns from the store.
    symbol(*window, 2)->click();
    EXPECT_EQ(symbols(*window), (std::vector { true, false, false }));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Bench."));

    // Locked text can be copied, not cut.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Shift); // the popup's items follow every key
    const auto *menu = window->findChild<QMenu *>(QStringLiteral("mnuNotePopup"));
    EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("mnuNotePopCopy"))->isEnabled());
    EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("mnuNotePopCut"))->isEnabled());
}

TEST_F(DocumentedMainWindow, showingAndSavingTheNotesDoesNotModifyTheProject)
{
    ProgramSettings::projectName = QStringLiteral("Demo");
    typeDocumentation(*window, -1, -1, QStringLiteral("Pump test bench."));
    // Clears the modified state after the typing but before the switch below stores the text, so
    // what follows covers storing, switching, locking and saving, but not the edit itself.
    window->DisableSave();
    window->showSequenceDoc(-1, 0);
    window->showSequenceDoc(-1, -1);
    EXPECT_EQ(title(*window), QStringLiteral("About project Demo.ptp"));
    window->setDocumentationLock(false);
    window->setDocumentationLock(true);
    EXPECT_TRUE(window->SaveDocumentation(folder.filePath(QStringLiteral("Demo.ptn"))));
    EXPECT_FALSE(window->projectModified());
    // The name is shared program state and would otherwise show up in the window captions of later
    // tests.
    ProgramSettings::projectName.clear();
}

TEST_F(LoadedMainWindow, printItemsAreOfferedWhileStoppedAndPrintRunsTheWindowPrintout)
{
    const auto *printProject = window->findChild<QAction *>(QStringLiteral("mnuFilePrintProject"));
    const auto *printCommunication
        = window->findChild<QAction *>(QStringLiteral("mnuFilePrintCommunication"));
    ASSERT_NE(printProject, nullptr);
    ASSERT_NE(printCommunication, nullptr);
    EXPECT_EQ(printProject->text(), QStringLiteral("Print &Project..."));
    EXPECT_EQ(printCommunication->text(), QStringLiteral("Print Communication..."));
    EXPECT_EQ(printCommunication->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // Whether the items are enabled is worked out in the refresh of the screen, so the refresh has
    // to run before they are read. A change of commStopped alone would not show.
    const auto offered = [&] {
        window->setMainScreenDisplayStatus();
        return std::pair { printProject->isEnabled(), printCommunication->isEnabled() };
    };
    EXPECT_EQ(offered(), std::pair(true, true));
    communication.commStopped = 0;
    EXPECT_EQ(offered(), std::pair(false, false));
    communication.commStopped = 1;
    EXPECT_EQ(offered(), std::pair(true, true));

    FakePrintDialog dialog; // cancels
    ScopedInstall<PrintDialogService> installedDialog(dialog);
    window->setPendingCommand(QStringLiteral("Print"));
    window->executeToolbarCommand();
    EXPECT_EQ(dialog.shown, (std::vector<int32_t> { 268 })) << "the window printout, nothing selected";
}

// The notes typed into the box and not yet stored are printed, and the box keeps showing them.
TEST_F(DocumentedMainWindow, theProjectPrintoutEndsWithTheNotesAsTyped)
{
    window->EnableSave();
    typeDocumentation(*window, 0, -1, QStringLiteral("Sends PING."));
    // No switch follows this text, so it exists only in the box when the printing starts, while
    // the notes for Ping have been stored by the switch to this pair.
    typeDocumentation(*window, -1, -1, QStringLiteral("Pump test bench."));
    FakePrintDialog dialog;
    ScopedInstall<PrintDialogService> installedDialog(dialog);
    PrintDialogChoice choice;
    // Sends the printout to a PDF file, so that the test can read back the text of its pages.
    choice.outputFile = folder.filePath(QStringLiteral("project.pdf"));
    dialog.script.push_back(choice);

    window->findChild<QAction *>(QStringLiteral("mnuFilePrintProject"))->trigger();

    EXPECT_EQ(dialog.shown, (std::vector<int32_t> { 12 }));
    const QStringList pages = tess::test::pdfPages(choice.outputFile);
    // The sequences come on the first page and the notes start on a page of their own. The second
    // page has to hold both the text still in the box and the stored one.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(tess::test::pdfLines(pages[0]).contains(QStringLiteral("0 - Ping")));
    const QStringList notes = tess::test::pdfLines(pages[1]);
    EXPECT_TRUE(notes.contains(QStringLiteral("Pump test bench.")))
        << notes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("Sends PING."))) << notes.join(QLatin1Char('|')).toStdString();
    // Collecting the notes for the printout must not leave another pair or an emptied box behind.
    EXPECT_EQ(window->rtfDoc()->toPlainText(), QStringLiteral("Pump test bench."));
}
