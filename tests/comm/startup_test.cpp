#include "binding/modDLLSupport.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/ProgramHost.h"
#include "platform/HelpViewer.h"
#include "platform/ProgramInfo.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/settings/ProgramSettings.h"
#include "tests/comm/idle_test_support.h"
#include "tests/comm/socket_test_support.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/scoped_user_settings.h"

#include <QDir>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records what start-up asks of the windows and the project; its main loop ends at once.
class RecordingHost final : public ProgramHost
{
public:
    explicit RecordingHost(MdMain &main)
        : m_main(main)
    {
    }

    // One entry per host call, in call order. It keeps growing over several starts, so a case that
    // starts twice has to clear it in between.
    QStringList calls;
    // Sampled during the load call, because the channels are gone again by the time Main returns
    // and a later check would see null.
    bool channelsExistWhenLoaded = false;
    // What the offer of recovery copies answers.
    bool recovers = false;

    void loadMainWindow() override
    {
        calls << QStringLiteral("load");
        channelsExistWhenLoaded
            = MdCommunication::current().channel1() && MdCommunication::current().channel2();
    }
    void newProject() override { calls << QStringLiteral("new"); }
    bool offerRecoveredProjects() override
    {
        calls << QStringLiteral("offer");
        return recovers;
    }
    bool openProject(const QString &path, bool showScriptNotice, bool addToExisting) override
    {
        // The three-argument form of arg replaces all markers in one pass, so a path that itself
        // contains "%2" is not altered. Opening a.ptp with the notice and without adding gives
        // "open a.ptp true false".
        calls << QStringLiteral("open %1 %2 %3")
                     .arg(path, showScriptNotice ? "true" : "false", addToExisting ? "true" : "false");
        return true;
    }
    bool openProjectNotes(const QString &path) override
    {
        calls << QStringLiteral("notes ") + path;
        return true;
    }
    void minimizeMainWindow() override { calls << QStringLiteral("minimize"); }
    void showWelcome() override { calls << QStringLiteral("welcome"); }
    void runMainLoop() override
    {
        calls << QStringLiteral("loop");
        // Leaves the quit flag as a close request would, so the start ends without any event being
        // processed here.
        m_main.quitRequested = true;
    }
    void unloadMainWindow() override { calls << QStringLiteral("unload"); }
    QString userOptionsText() override { return QString(); }

private:
    MdMain &m_main;
};

// A host whose main loop runs what the case gives it; the window part does nothing.
class LoopHost final : public ProgramHost
{
public:
    explicit LoopHost(std::function<void()> loop)
        : m_loop(std::move(loop))
    {
    }

    void loadMainWindow() override { }
    void newProject() override { }
    bool offerRecoveredProjects() override { return false; }
    bool openProject(const QString &, bool, bool) override { return true; }
    bool openProjectNotes(const QString &) override { return true; }
    void minimizeMainWindow() override { }
    void showWelcome() override { }
    // Runs on Main's own call stack, after loading and before unloading, so the function may use
    // the channels and the quit flag of the running program.
    void runMainLoop() override { m_loop(); }
    void unloadMainWindow() override { }
    QString userOptionsText() override { return QString(); }

private:
    std::function<void()> m_loop;
};

// Members are built in declaration order and destroyed in reverse. The pump needs the log, the
// main object needs the pump and the communication object, and the host needs the main object, so
// moving one above what it uses breaks the fixture.
class StartUp : public testing::Test
{
protected:
    // First, so that the library and the settings outlive everything the case starts.
    tess::test::ScopedCoreLibrary coreLibrary;
    tess::test::ScopedUserSettings settings;

    // Also expects exit code 0, so it suits only starts that succeed. The list returned is
    // everything the host has recorded so far, not just this start.
    QStringList callsAfterStart(const QStringList &arguments)
    {
        EXPECT_EQ(main.Main(host, arguments), 0);
        return host.calls;
    }

    PassLog log;
    RecordingPump pump { log };
    MdCommunication communication;
    ScopedInstall<MdCommunication> installedCommunication { communication };
    MdMain main { pump, communication };
    ScopedInstall<MdMain> installedMain { main };
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    RecordingHost host { main };
    // Ends with a slash so that a relative argument can be appended directly: "a.ptp" is expected
    // to arrive as this folder followed by a.ptp.
    const QString current = QDir::currentPath() + QLatin1Char('/');
};

} // namespace

TEST_F(StartUp, withoutArgumentsShowsTheWelcomeAndEndsInOrder)
{
    EXPECT_EQ(callsAfterStart({}), (QStringList { "load", "new", "offer", "welcome", "loop", "unload" }));
    EXPECT_TRUE(host.channelsExistWhenLoaded);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(main.helpFile, HelpViewer::defaultHelpFolder());
    EXPECT_EQ(main.applicationTitle,
        QStringLiteral("Tessaline V%1.%2").arg(ProgramInfo::versionMajor).arg(ProgramInfo::versionMinor));
    // Start-up created the channels, and Main has removed them again before returning.
    EXPECT_EQ(communication.channel1(), nullptr);
    EXPECT_EQ(communication.sendQueue.maxQueueSize(), MdCommunication::sendQueueSize);
}

TEST_F(StartUp, welcomeCanBeSwitchedOff)
{
    // Has to be set before Main runs, since the welcome is decided during start-up.
    ProgramSettings::skipWelcomeScreen = true;
    EXPECT_FALSE(callsAfterStart({}).contains(QStringLiteral("welcome")));
}

// A recovered project is the project of this start: no welcome, and no file of the command line
// replaces it; the user is told which were not opened. The other arguments are handled as usual.
TEST_F(StartUp, aRecoveredProjectTakesThePlaceOfTheWelcomeAndOfTheCommandLinesFiles)
{
    host.recovers = true;
    EXPECT_EQ(callsAfterStart({}), (QStringList { "load", "new", "offer", "loop", "unload" }));
    EXPECT_TRUE(boxes.shown.empty());
    host.calls.clear();
    EXPECT_EQ(callsAfterStart({ "a.ptp", "-m", "/data/n.ptn", "-x" }),
        (QStringList { "load", "new", "offer", "minimize", "loop", "unload" }));
    // The unsupported argument is reported while the list is worked through; the files left
    // unopened are gathered into one box that follows it, although a.ptp came before -x.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Unsupported command line argument: -x"));
    EXPECT_EQ(boxes.shown[1].text,
        QStringLiteral(
            "The recovered project stays open with its changes, which are not saved yet. Not opened "
            "from the command line:\n%1a.ptp\n/data/n.ptn\n\nSave the recovered project, or discard "
            "its changes, before you open another one.")
            .arg(current));
    EXPECT_EQ(boxes.shown[1].icon, MsgBoxIcon::information);
    EXPECT_EQ(boxes.shown[1].title, main.applicationTitle);
}

TEST_F(StartUp, argumentsAreHandledInOrderWithoutWelcome)
{
    // Covers a name with a space, an upper-case extension, an absolute path, surrounding blanks
    // and an empty argument. The empty one is not skipped but reported as unsupported, with
    // nothing after the colon.
    const QStringList calls
        = callsAfterStart({ "My Project.ptp", "-m", "/data/b.PTP", "notes.ptn", " c.ptp ", "-x", "" });

    EXPECT_EQ(calls,
        (QStringList { "load", "new", "offer", "open " + current + "My Project.ptp true false", "minimize",
            "open /data/b.PTP true false", "notes " + current + "notes.ptn",
            // Completed from the trimmed argument, as it was classified.
            "open " + current + "c.ptp true false", "loop", "unload" }));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Unsupported command line argument: -x"));
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::critical);
    EXPECT_EQ(boxes.shown[0].title, main.applicationTitle);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Unsupported command line argument: "));
}

TEST_F(StartUp, missingLibraryShowsOneBoxAndNoWindow)
{
    QTemporaryDir empty;
    // An empty folder guarantees that the library is not found. It must be set before Main, which
    // does the loading.
    modDLLSupport::setLibraryFolder(empty.path());

    EXPECT_EQ(main.Main(host, { "a.ptp" }), 1);

    EXPECT_TRUE(host.calls.isEmpty());
    // The main loop never ran, so the flag was set by Main itself and not by the host.
    EXPECT_TRUE(main.quitRequested);
    EXPECT_EQ(main.helpFile, HelpViewer::defaultHelpFolder());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::critical);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Tessaline ") + MdMain::versionString());
    EXPECT_TRUE(boxes.shown[0].text.endsWith(
        QStringLiteral("\n Please re-install the application or contact the Tessaline support.")));
    EXPECT_TRUE(boxes.shown[0].text.startsWith(modDLLSupport::coreLibraryErrorText));
    EXPECT_EQ(communication.channel1(), nullptr);
}

// The channel objects that start-up makes know the program's quit flag: once the close request
// has set it, a server channel turns a connecting client away.
TEST_F(StartUp, theProgramsServerChannelTurnsClientsAwayWhileTheProgramQuits)
{
    using namespace tess::test;
    const quint16 port = freeTcpPort();
    // Both results live outside the loop function because a failed ASSERT inside it only leaves
    // that function. They then stay false, and the checks after Main fail too.
    bool servedBeforeQuit = false;
    bool turnedAwayWhileQuitting = false;
    LoopHost server([&] {
        ClCommChannel &channel = *MdCommunication::current().channel1();
        openChannel(channel, QStringLiteral("SERVER:%1").arg(port), 1);
        ASSERT_EQ(channel.channelStatus(), ChannelStatus::Open) << channel.channelLastError().toStdString();
        const auto connectClient = [port] {
            auto client = std::make_unique<QTcpSocket>();
            client->connectToHost(QHostAddress::LocalHost, port);
            EXPECT_TRUE(pumpUntil([&] { return client->state() == QAbstractSocket::ConnectedState; }));
            return client;
        };
        std::unique_ptr<QTcpSocket> first = connectClient();
        servedBeforeQuit = pumpUntil([&] { return channel.readyForTransmission(); });
        first->close();
        // The server must be free again before the quit flag is set. With the first client still
        // connected, the second would be turned away for being one too many, and the case would
        // prove nothing about quitting.
        EXPECT_TRUE(pumpUntil([&] { return !channel.readyForTransmission(); }));

        main.quitRequested = true;
        // The connection itself still succeeds, because the server goes on listening; being turned
        // away shows as a disconnect afterwards.
        std::unique_ptr<QTcpSocket> second = connectClient();
        turnedAwayWhileQuitting
            = pumpUntil([&] { return second->state() == QAbstractSocket::UnconnectedState; });
        EXPECT_FALSE(channel.readyForTransmission());
        channel.closeChannel();
    });

    EXPECT_EQ(main.Main(server, {}), 0);
    EXPECT_TRUE(servedBeforeQuit);
    EXPECT_TRUE(turnedAwayWhileQuitting);
}
