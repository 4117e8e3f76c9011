// The expert options dialog on the offscreen platform: the three switches shown and stored (for
// the run only), the question before the high-priority mode, and the firmware update: the tool
// started directly with its path verbatim, the messages of a failed, missing, too quick or
// too long run, and a window that stays painted but closed to input while the tool runs.

#include "platform/ProcessLauncher.h"
#include "platform/fakes/FakeProcessLauncher.h"
#include "project/frmExpertOptions.h"
#include "project/settings/ProgramSettings.h"
#include "tests/common/scoped_state.h"
#include "tests/common/test_environment.h"
#include "tests/project/options_test_support.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>

using namespace optionstest;
namespace PS = ProgramSettings;

namespace {

// Builds on the shared options fixture, whose message box fake records what the dialog asks. The
// helpers here cover the firmware update: they name the tool, start the run and check the state
// the dialog is left in. The clock is handed to the dialog, so a run can appear to last any time
// without the test waiting for it.
class ExpertOptionsDialog : public OptionsTest
{
protected:
    // A clock that gives the readings in turn.
    static FirmwareUpdate::Clock readings(std::deque<int64_t> values)
    {
        // The lambda is mutable because it uses up its own copy of the readings. The last reading
        // stays in the queue and is repeated: { 1000, 3500 } gives 1000, then 3500 for every later
        // call. The list must not be empty, since front() is called without a check.
        return [values]() mutable {
            const int64_t value = values.front();
            if (values.size() > 1)
                values.pop_front();
            return value;
        };
    }

    static void configureTool(const QString &path)
    {
        // A failed ASSERT in a helper leaves the helper, not the test that called it, so the test
        // goes on after the failure is recorded.
        ASSERT_TRUE(SettingsStore::user().setValue(
            QStringLiteral("Expert"), QStringLiteral("FirmwareUpdateTool"), path));
    }

    // The button is disabled until chkUnderstand is ticked, so the order of the clicks matters.
    // The whole run takes place inside the last click: when this returns, the tool has ended and a
    // message, if there was one, has been answered.
    static void startUpdate(frmExpertOptions &dialog)
    {
        dialog.openOnTab(2);
        click(dialog, QStringLiteral("chkUnderstand"));
        click(dialog, QStringLiteral("cmdFirmwareUpdate"));
    }

    // After any update the dialog is ready for the next one, which needs the box ticked again.
    void expectUpdateOver(frmExpertOptions &dialog)
    {
        // isVisibleTo tells whether the label would be visible if the dialog were shown. Several
        // tests never show the dialog, and there isVisible would be false whatever the update did.
        EXPECT_FALSE(control(dialog, QStringLiteral("labUpdateProgress"))->isVisibleTo(&dialog));
        EXPECT_FALSE(control(dialog, QStringLiteral("labUpdatePath"))->isVisibleTo(&dialog));
        EXPECT_FALSE(control<QCheckBox>(dialog, QStringLiteral("chkUnderstand"))->isChecked());
        EXPECT_FALSE(control(dialog, QStringLiteral("cmdFirmwareUpdate"))->isEnabled());
        EXPECT_TRUE(control(dialog, QStringLiteral("cmdOK"))->isEnabled());
    }

    // The tool path stands on a line of its own between the two fixed parts, exactly as it was
    // configured.
    static QString failureText(const QString &tool)
    {
        return QStringLiteral("External update tool \r\n") + tool
            + QStringLiteral("\r\nnot successful (or did not complete within 10 minutes).");
    }
};

} // namespace

TEST_F(ExpertOptionsDialog, showsTheSwitchesAndStoresThemForTheRunOnly)
{
    // Both values are tried, so a control that merely starts in the expected state cannot pass for
    // one that reads its setting.
    for (const bool on : { false, true }) {
        PS::expertExternalProcessMode = PS::expertNoDataForwarding = PS::expertDisableComHotplug = on;
        frmExpertOptions dialog(nullptr);
        // The bool becomes the digit 0 or 1 in the control's name, so the button expected to be
        // checked is the one whose suffix equals the setting.
        EXPECT_TRUE(control<QRadioButton>(dialog, QStringLiteral("optProgramMode_%1").arg(on))->isChecked());
        EXPECT_TRUE(
            control<QRadioButton>(dialog, QStringLiteral("optDataForwarding_%1").arg(on))->isChecked());
        EXPECT_EQ(control<QCheckBox>(dialog, QStringLiteral("chkDisableHotplug"))->isChecked(), on);
        EXPECT_FALSE(control(dialog, QStringLiteral("cmdFirmwareUpdate"))->isEnabled());
        dialog.openOnTab(2);
        click(dialog, QStringLiteral("chkUnderstand"));
        EXPECT_TRUE(control(dialog, QStringLiteral("cmdFirmwareUpdate"))->isEnabled());
        // A second click takes the tick away again, and the button has to follow in this direction
        // too.
        click(dialog, QStringLiteral("chkUnderstand"));
        EXPECT_FALSE(control(dialog, QStringLiteral("cmdFirmwareUpdate"))->isEnabled());
    }

    // The loop above ended with the switches on. They are put back to false so that the values
    // found after OK can come only from the clicks below.
    PS::expertExternalProcessMode = PS::expertNoDataForwarding = PS::expertDisableComHotplug = false;
    frmExpertOptions dialog(nullptr);
    click(dialog, QStringLiteral("optDataForwarding_1"));
    dialog.openOnTab(2);
    click(dialog, QStringLiteral("chkDisableHotplug"));
    click(dialog, QStringLiteral("cmdOK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(takeMessages(), QStringList()) << "the internal mode asks nothing";
    EXPECT_FALSE(PS::expertExternalProcessMode);
    EXPECT_TRUE(PS::expertNoDataForwarding);
    EXPECT_TRUE(PS::expertDisableComHotplug);
    EXPECT_TRUE(QFile::exists(SettingsStore::userFilePath())) << "OK saves the user settings";
    // The settings file was written by OK, yet these two switches are missing from it: they hold
    // in memory for this run and are not found at the next start.
    EXPECT_FALSE(stored("Expert", "ExpertNoDataForwarding").has_value());
    EXPECT_FALSE(stored("Expert", "ExpertDisableComHotplug").has_value());
}

TEST_F(ExpertOptionsDialog, theHighPriorityModeIsStoredOnlyWhenConfirmed)
{
    frmExpertOptions dialog(nullptr);
    dialog.show();
    click(dialog, QStringLiteral("optProgramMode_1"));
    dialog.openOnTab(2);
    // The answers are used in turn: the first OK click meets Cancel and the second meets OK. The
    // same open dialog therefore goes through the refusal and then the confirmation.
    messages.script = { MsgBoxResult::cancel, MsgBoxResult::ok };
    click(dialog, QStringLiteral("cmdOK"));

    ASSERT_EQ(messages.shown.size(), 1u);
    const MessageBoxRequest &question = messages.shown[0];
    EXPECT_EQ(question.text,
        QStringLiteral("You have choosen Expert Options: High Priority Mode. \r\nThis can influence other "
                       "applications and basic Windows operations, or even freeze / block your computer "
                       "completely. \r\nAre you sure you want use this settings?"));
    EXPECT_EQ(question.buttons, MsgBoxButtons::okCancel);
    EXPECT_EQ(question.defaultButton, 1);
    EXPECT_EQ(question.title, QStringLiteral("Expert Options"));
    EXPECT_EQ(question.helpTopic, 80);
    EXPECT_TRUE(dialog.isVisible());
    // OK was clicked after openOnTab(2). Refusing the question brings the first tab to the front,
    // where the user can change the mode.
    EXPECT_EQ(control<QTabBar>(dialog, QStringLiteral("tbsOptions"))->currentIndex(), 0);
    EXPECT_FALSE(PS::expertExternalProcessMode);
    // A refusal stops OK before anything is saved, so not even the other settings reach the file.
    EXPECT_FALSE(QFile::exists(SettingsStore::userFilePath()));

    click(dialog, QStringLiteral("cmdOK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(PS::expertExternalProcessMode);
}

// The tool lies in a folder whose name is full of what a shell would act on; it is started as
// it stands, with nothing added, in the program's folder.
TEST_F(ExpertOptionsDialog, theToolStartsDirectlyWithItsPathVerbatim)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // If a shell read this name, the part after the semicolon would run as a command of its own
    // and create a file called injected in the working folder. The check near the end of the test
    // looks for that file.
    const QString odd = folder.filePath(QStringLiteral("a b;touch injected|$(id)&`x`*'\""));
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString tool = odd + QStringLiteral("/WendelTap_V26");
    // The recorder program is copied under the tool's name. QFile::copy also copies the
    // permissions, so the copy can be executed.
    ASSERT_TRUE(QFile::copy(
        QString::fromStdString(tess::test::binaryDir()) + QStringLiteral("/argv_recorder"), tool));
    const QString record = folder.filePath(QStringLiteral("argv"));
    // The started process inherits the environment, which tells the recorder where to write
    // without adding an argument to the command line under test.
    tess::test::ScopedEnvironmentVariable output("ARGV_RECORDER_OUTPUT", record.toStdString());
    configureTool(tool);

    // The two readings are taken as start and end: 3500 - 1000 = 2500 ms, which is long enough to
    // count as a success although the recorder ends at once.
    frmExpertOptions dialog(nullptr, readings({ 1000, 3500 }));
    startUpdate(dialog);

    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting at the NUL characters keeps blanks and quotes in the names intact. Two NULs give
    // three pieces, the folder, the path and what follows the second NUL; a further argument with
    // its own NUL would make a fourth.
    const QList<QByteArray> recorded = file.readAll().split('\0');
    ASSERT_EQ(recorded.size(), 3) << "the working folder, the path and nothing else";
    EXPECT_EQ(QString::fromLocal8Bit(recorded[0]), QCoreApplication::applicationDirPath());
    EXPECT_EQ(QString::fromLocal8Bit(recorded[1]), tool);
    EXPECT_FALSE(
        QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("injected"))));
    EXPECT_EQ(takeMessages(), QStringList()) << "2.5 s and ended: a success";
    expectUpdateOver(dialog);
}

TEST_F(ExpertOptionsDialog, runsThatFailedOrDidNotFinishAreReported)
{
    FakeProcessLauncher launcher;
    // Declared after the fake it refers to, so it is destroyed first and the launcher is never
    // left installed after its end.
    ScopedInstall<ProcessLauncher> installed(launcher);
    const QString tool = QStringLiteral("/opt/tessaline/WendelTap_V26");
    configureTool(tool);
    struct Case
    {
        const char *what;
        int32_t result;
        std::deque<int64_t> clock;
        bool reported;
    };
    // A run that finished counts as a success from 2000 ms on, so 1999 ms is reported. Across
    // midnight the difference is 86'400'100 - 86'399'800 = 300 ms, which is too quick. The last
    // two cases are reported because of their result, whatever the clock says.
    const Case cases[] = {
        { "ended after 2 s", ProcessLauncher::finished, { 0, 2000 }, false },
        { "ended after 1.999 s", ProcessLauncher::finished, { 0, 1999 }, true },
        // A monotonic clock does not jump back at midnight: 0.3 s stays 0.3 s.
        { "ended 0.3 s later, across midnight", ProcessLauncher::finished, { 86'399'800, 86'400'100 }, true },
        { "killed at the time limit", ProcessLauncher::terminatedAtTimeout, { 0, 600'000 }, true },
        { "could not start", ProcessLauncher::startFailed, { 0, 0 }, true },
    };
    for (const Case &c : cases) {
        // One result is scripted for the one start expected in this case.
        launcher.script = { c.result };
        frmExpertOptions dialog(nullptr, readings(c.clock));
        startUpdate(dialog);

        ASSERT_EQ(launcher.requests.size(), 1u) << c.what;
        const ProcessRequest &request = launcher.requests[0];
        EXPECT_EQ(request.program, tool);
        EXPECT_TRUE(request.arguments.isEmpty());
        // 600000 ms are the 10 minutes the failure message speaks of; the two have to be changed
        // together.
        EXPECT_EQ(request.timeoutMs, 600000);
        EXPECT_TRUE(request.processEvents) << "the window is painted meanwhile";
        // The launcher is shared by the cases, so the requests are cleared for the next one to
        // count from zero. The reference taken above must not be used after this.
        launcher.requests.clear();
        if (c.reported) {
            ASSERT_EQ(messages.shown.size(), 1u) << c.what;
            EXPECT_EQ(messages.shown[0].text, failureText(tool));
            EXPECT_EQ(messages.shown[0].title, QStringLiteral("Expert Options: Tap Kestro / Lumo Update"));
            EXPECT_EQ(messages.shown[0].icon, MsgBoxIcon::critical);
            EXPECT_EQ(messages.shown[0].helpTopic, 80);
        }
        // Also covers the cases without a report, where the block above is skipped and a message
        // would otherwise go unnoticed.
        EXPECT_EQ(messages.shown.size(), c.reported ? 1u : 0u) << c.what;
        messages.shown.clear();
        expectUpdateOver(dialog);
    }
}

TEST_F(ExpertOptionsDialog, aMissingOrRelativeToolGivesTheMessage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.filePath(QStringLiteral("WendelTap_V26"));
    const QString defaultTool = QCoreApplication::applicationDirPath() + QStringLiteral("/WendelTap_V26");
    // The empty entry has to come first: it stands for no configured tool, and once configureTool
    // has run the setting stays for the rest of the loop. Without a setting the message names the
    // tool in the program's folder. A bare file name is refused and shown as configured, not
    // completed with a folder.
    for (const QString &tool : { QString(), missing, QStringLiteral("WendelTap_V26") }) {
        if (!tool.isEmpty())
            configureTool(tool);
        frmExpertOptions dialog(nullptr);
        startUpdate(dialog);
        EXPECT_EQ(takeMessages(), QStringList { failureText(tool.isEmpty() ? defaultTool : tool) });
        expectUpdateOver(dialog);
    }
}

// While the tool runs, events are handled: the labels show what runs, and the dialog neither
// closes nor takes input.
TEST_F(ExpertOptionsDialog, theWindowStaysPaintedButClosedToInputWhileTheToolRuns)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString tool = folder.filePath(QStringLiteral("WendelTap_V26"));
    ASSERT_TRUE(QFile::copy(
        QString::fromStdString(tess::test::binaryDir()) + QStringLiteral("/argv_recorder"), tool));
    const QString record = folder.filePath(QStringLiteral("argv"));
    const QString release = folder.filePath(QStringLiteral("release"));
    tess::test::ScopedEnvironmentVariable output("ARGV_RECORDER_OUTPUT", record.toStdString());
    // Keeps the recorder running until the release file exists, so the checks below meet a tool
    // that is really still at work.
    tess::test::ScopedEnvironmentVariable waitFor("ARGV_RECORDER_WAIT_FOR", release.toStdString());
    configureTool(tool);

    frmExpertOptions dialog(nullptr, readings({ 0, 5000 }));
    dialog.show();
    bool seen = false;
    QTimer whileRunning;
    QObject::connect(&whileRunning, &QTimer::timeout, [&] {
        // The record appears once the tool has started. Until then the timer simply fires again 5
        // ms later.
        if (!QFile::exists(record))
            return;
        // Stopped before the checks, since the events handled during them could fire the timer
        // again.
        whileRunning.stop();
        seen = true;
        EXPECT_TRUE(control(dialog, QStringLiteral("labUpdateProgress"))->isVisible());
        EXPECT_EQ(control<QLabel>(dialog, QStringLiteral("labUpdatePath"))->text(), tool);
        for (const char *input : { "cmdOK", "cmdCancel", "cmdHelp", "tbsOptions", "chkUnderstand" })
            EXPECT_FALSE(control(dialog, QLatin1String(input))->isEnabled()) << input;
        // Both ways of closing are tried while the tool runs, and the dialog has to ignore them.
        dialog.reject();
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        // Creating this file lets the tool end. Without it the run would go on to its time limit.
        QFile released(release);
        EXPECT_TRUE(released.open(QIODevice::WriteOnly));
    });
    // Started before the update because startUpdate returns only after the tool has ended. The
    // timer fires from the events handled during the run.
    whileRunning.start(5);
    startUpdate(dialog);

    // Without this the test would also pass when the timer never found the tool running and none
    // of the checks in the lambda were made.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(takeMessages(), QStringList());
    expectUpdateOver(dialog);
}
