/*
 * Runs the help and support functions of MdMain against fakes for the message box, help viewer,
 * clipboard and desktop. A help request ends at the viewer or, when no help folder is set or the
 * topic has no page, in a message box. The support mail splits its content: the mail body carries
 * a short summary, and the clipboard carries the same summary plus the user options. Those options
 * come from a ProgramHost, so that test has to start the program through Main and send the mail
 * from inside the main loop.
 */
#include "binding/modDLLSupport.h"
#include "comm/MdMain.h"
#include "comm/ProgramHost.h"
#include "platform/ProgramInfo.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeDesktopService.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "platform/fakes/FakeMessageBox.h"
#include "sequence/OsVersion.h"
#include "tests/comm/idle_test_support.h"
#include "tests/common/qstring_printer.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Fixture with a fresh MdMain per test. The member order matters: log comes before the pump and
// turns that write to it, those come before main, and each fake comes before its ScopedInstall, so
// that it is still alive when the installation ends.
class HelpAndSupport : public testing::Test
{
protected:
    PassLog log;
    RecordingPump pump { log };
    ScriptedTurns turns { log };
    MdMain main { pump, turns };
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    FakeHelpViewer help;
    ScopedInstall<HelpViewer> installedHelp { help };
};

} // namespace

TEST_F(HelpAndSupport, withoutHelpSaysSo)
{
    // An empty help folder must be caught before the viewer is asked, which is why help.asked
    // stays empty while a message box appears.
    main.helpFile.clear();
    main.showHelp(MdMain::helpContext, 100);

    EXPECT_TRUE(help.asked.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."));
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::information);
}

TEST_F(HelpAndSupport, aTopicShowsItsPageFromTheDefaultOrGivenHelp)
{
    main.helpFile = QStringLiteral("/opt/tessaline/help");
    // The topics the fake viewer has a page for. Without this list a request ends in the missing
    // topic message, as in the next test.
    help.pages = { 100, 9 };
    main.showHelp(MdMain::helpContext, 100);
    // A folder passed with the call takes precedence over helpFile for that request.
    main.showHelp(MdMain::helpContext, 9, QStringLiteral("/other/help"));

    ASSERT_EQ(help.asked.size(), 2u);
    EXPECT_EQ(help.asked[0].helpFolder, main.helpFile);
    EXPECT_EQ(help.asked[0].topic, 100);
    EXPECT_EQ(help.asked[1].helpFolder, QStringLiteral("/other/help"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HelpAndSupport, aMissingTopicIsReportedWithItsNumber)
{
    main.helpFile = QStringLiteral("/opt/tessaline/help");
    // The fake has no pages here, so topic 42 is missing, and its number must appear in the text
    // the user is asked to report.
    main.showHelp(MdMain::helpContext, 42);

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Tessaline"));
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("Missing to Help Topic No.42\nPlease inform our support at ")
            + QString::fromUtf8(ProgramInfo::supportMailAddress)
            + QStringLiteral(" about the missing information.\nPlease let us know where exactly you called "
                             "the Help function. Thank you!"));
}

TEST_F(HelpAndSupport, closeHelpClosesEveryHelpWindow)
{
    main.helpFile = QStringLiteral("/opt/tessaline/help");
    main.closeHelp();
    // Closing through the showHelp command must reach the same viewer call as closeHelp, which
    // makes two calls in total. The topic 0 is a mere placeholder here.
    main.showHelp(MdMain::helpCloseAll, 0);
    EXPECT_EQ(help.closeAllCalls, 2);
}

TEST_F(HelpAndSupport, productTexts)
{
    // The one place that names this program's version; every text is made from it.
    EXPECT_EQ(ProgramInfo::versionText(), QStringLiteral("2.4.11"));
    EXPECT_EQ(MdMain::productName(), QStringLiteral("Tessaline"));
    EXPECT_EQ(MdMain::versionString(), QStringLiteral("V") + ProgramInfo::versionText());
    main.setApplicationTitle();
    // The title leaves out the last part of the version: for 2.4.11 it ends in V2.4, while
    // versionString gives V2.4.11.
    EXPECT_EQ(main.applicationTitle,
        QStringLiteral("Tessaline V%1.%2").arg(ProgramInfo::versionMajor).arg(ProgramInfo::versionMinor));
}

TEST_F(HelpAndSupport, supportMailCarriesTheSummaryAndTheClipboardTheOptions)
{
    // Host that does nothing but send the support mail once the main loop is reached and supply a
    // recognisable options text.
    class OptionsHost final : public ProgramHost
    {
    public:
        void loadMainWindow() override { }
        void newProject() override { }
        bool offerRecoveredProjects() override { return false; }
        bool openProject(const QString &, bool, bool) override { return false; }
        bool openProjectNotes(const QString &) override { return false; }
        void minimizeMainWindow() override { }
        void showWelcome() override { }
        void runMainLoop() override
        {
            main->mailToSupport();
            // Asks the program to end after the mail, as nothing else in this host would.
            main->quitRequested = true;
        }
        void unloadMainWindow() override { }
        QString userOptionsText() override { return QStringLiteral("<Tessaline></Tessaline>"); }
        MdMain *main = nullptr;
    } host;
    // Must be set before Main runs, because runMainLoop uses the pointer.
    host.main = &main;
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installedClipboard(clipboard);
    FakeDesktopService desktop;
    ScopedInstall<DesktopService> installedDesktop(desktop);

    // The summary's options come from the program while it runs.
    ASSERT_EQ(main.Main(host, { "-m" }), 0);

    // Built from the same sources as the real text, so the test holds on any system and for any
    // program version.
    const QString summary = QStringLiteral("Tessaline ") + MdMain::versionString()
        + "\r\nWindows OS: " + Common_Function::osVersionText() + "\r\n";
    // The summary follows the colon directly, with no space or line break between them.
    EXPECT_EQ(clipboard.contents[ClipboardFormat::plainText],
        "My Tessaline configuration is:" + summary + "Tessaline User Options\r\n<Tessaline></Tessaline>\r\n");
    ASSERT_EQ(desktop.opened.size(), 1u);
    const QUrl mail = desktop.opened[0];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QString::fromUtf8(ProgramInfo::supportMailAddress));
    // The subject and body are percent-encoded in the link. Full decoding brings back the spaces
    // and the line breaks, so they can be compared as plain text.
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        QStringLiteral("Tessaline Technical Support"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
        "You can paste your current Tessaline user settings by pressing Ctrl + V. Thank you! The Tessaline "
        "Team.\r\n\r\n"
            + summary);
    // Without the program running there are no options to add.
    EXPECT_EQ(main.configurationSummary(true), summary);
}
