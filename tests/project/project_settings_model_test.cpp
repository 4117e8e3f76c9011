// The project settings dialog's logic without its widgets: loading the project's settings, the
// checks of the fields, the lists, the control states and OK.

#include "project/settings/SettingsStore.h"
#include "tests/project/project_settings_test_support.h"

using namespace projectsettingstest;
using Focus = ProjectSettingsModel::Focus;

namespace {

// The model is a member of the derived class, so it is built after the base fixture's members: the
// recording message box, the channel objects and the counting main window are already installed
// when its constructor runs. Tests that need several independent dialogs build their own
// ProjectSettingsModel from sources() instead.
class ProjectSettingsLogic : public ProjectSettingsTest
{
protected:
    // Whatever the test wants to see loaded has to be set first, since load() runs here. The
    // messages are taken afterwards so that a later check counts only what the test itself
    // provoked.
    ProjectSettingsModel &loaded()
    {
        model.load();
        takeMessages();
        return model;
    }

    // The sources capture the fixture, not the text, so a port list assigned after this
    // construction still reaches load() and refreshPortLists().
    ProjectSettingsModel model { sources() };
};

TEST_F(ProjectSettingsLogic, loadShowsTheProjectSettings)
{
    // A reference to the global record, so the assignments below change the project itself; they
    // must stand before loaded().
    CommSettingsRecord &project = ProgramSettings::commSettings;
    setProject(1, "TAP0", "TAP1", 12345);
    project.CommParity = 3;
    project.CommParErrChar = 7;
    project.CommDataBits = 0;
    project.CommStopBits = 2;
    project.CommFlowControl = 3;
    project.WendelTapSignalingLevel = 1;
    project.ChannelAliasA = "up";
    ProgramSettings::commDisplayMode = 2;
    // Port list lines end with CR LF. The line end is gone in the list entry expected below, and a
    // heading entry precedes the ports.
    portListText = "COM4  (ttyUSB3 - adapter)\r\n";

    const ProjectSettingsModel::Controls &c = loaded().controls;
    EXPECT_EQ(c.commType, 1);
    EXPECT_EQ(c.channel1, "TAP0") << "a tap the scan does not find keeps its name";
    EXPECT_EQ(c.channel2, "TAP1");
    EXPECT_EQ(c.channel1List, QStringList({ "--- Serial Ports ---", "COM4  (ttyUSB3 - adapter)" }));
    EXPECT_EQ(c.commSpeed, "12345");
    EXPECT_EQ(c.parity, 3);
    EXPECT_EQ(c.parityErrorChar, "07");
    // The list index is the stored value less one: a stored 0 gives -1, no selection, while index
    // 2 is stored as 3 in the test of OK below.
    EXPECT_EQ(c.dataBits, -1) << "4 data bits have no entry";
    EXPECT_EQ(c.stopBits, 2);
    EXPECT_EQ(c.signalLevel, 1);
    EXPECT_EQ(c.flowControl, 3);
    EXPECT_EQ(c.contentFilter, 2);
    EXPECT_EQ(c.alias1, "up");
    EXPECT_EQ(c.tab, 0);
    EXPECT_TRUE(model.flags().tapInvolved);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ProjectSettingsLogic, channelFieldsTakeDevicePortsByTheirNames)
{
    struct Case
    {
        const char *typed;
        const char *shown;
        const QString message; // empty: accepted
    };
    // Accepted device ports are rewritten to the bare name: case is evened out, a lone number gets
    // its COM prefix, and line parameters or a description are cut off. The parameters are still
    // checked before they go: four of them pass, but "19200,EVEN,9" has three and is refused.
    const Case cases[] = {
        { "com3", "COM3", {} },
        { "3", "COM3", {} },
        { "COM3:19200,EVEN,7,2", "COM3", {} },
        { "COM12  (ttyUSB0 - FT232R)", "COM12", {} },
        { "TAP0", "TAP0", {} },
        { "WTP1", "WTP1", {} },
        { "SERVER:4000", "SERVER:4000", illegalPort },
        // Refused by the channel class after a device port: the entry stays to be corrected
        // instead of turning silently into the previous port.
        { "COM300", "COM300", illegalCom },
        { "COM3:19200,EVEN,9", "COM3:19200,EVEN,9", illegalComParameters },
    };
    loaded();
    for (const Case &c : cases) {
        model.controls.channel1 = QString::fromLatin1(c.typed);
        const bool accepted = model.checkChannelField(1);
        EXPECT_EQ(accepted, c.message.isEmpty()) << c.typed;
        EXPECT_EQ(model.controls.channel1, QLatin1String(c.shown)) << c.typed;
        // Taking the texts also empties the record, so each row is compared with its own messages
        // only.
        EXPECT_EQ(takeMessages(), c.message.isEmpty() ? QStringList() : QStringList { c.message }) << c.typed;
        // One model serves all rows and a refused entry stays in its field, so an accepted port is
        // put back before the next row. It also makes COM1 the previous port, which a silent
        // fallback would show in place of the refused text.
        model.controls.channel1 = "COM1";
        ASSERT_TRUE(model.checkChannelField(1));
    }
}

TEST_F(ProjectSettingsLogic, refusedFieldsSayIllegalValueUnderTheDialogCaption)
{
    loaded();
    // Unlike a refused channel, a refused rate or error character is replaced by a usable value:
    // "-4" becomes "1" here, and "x y" becomes "63 ('?')", 63 being the character code of the
    // question mark.
    model.controls.commSpeed = "-4";
    EXPECT_FALSE(model.checkCommSpeed());
    EXPECT_EQ(model.controls.commSpeed, "1");
    model.controls.parityErrorChar = "x y";
    EXPECT_FALSE(model.checkParityErrorChar());
    EXPECT_EQ(model.controls.parityErrorChar, "63 ('?')");
    // An assertion, because the loop below would pass without checking anything if no box had been
    // shown.
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const MessageBoxRequest &box : messages.shown) {
        EXPECT_EQ(box.text, "Illegal value. Please correct.");
        EXPECT_EQ(box.title, "Project Settings");
        EXPECT_EQ(box.icon, MsgBoxIcon::exclamation);
        EXPECT_EQ(box.buttons, MsgBoxButtons::okOnly);
    }

    // This entry is no rate but an invitation to type one, so picking it empties the field.
    model.controls.commSpeed = "Custom Rate";
    model.commSpeedPicked();
    EXPECT_EQ(model.controls.commSpeed, "");
}

TEST_F(ProjectSettingsLogic, okChecksTheCombinationInOrderAndStopsOnTheLastFailure)
{
    // Mode 0 is Send/Receive and 1 is Monitoring. The messages are compared in order, and focus
    // names the field that ok() wants corrected.
    struct Case
    {
        int32_t mode;
        const char *channel1;
        const char *channel2;
        const char *speed;
        QStringList messages;
        bool applied;
        Focus focus;
    };
    const QString wtpBoth
        = "You need to use a WTP (Tap Kestro / Wendel-Tap) port for BOTH monitoring directions. "
          "Please correct.";
    const QString samePort
        = "You cannot use the same communication port for channel 1 and channel 2. Please correct.";
    const QString tapOnly = "The TAP ports are for Monitoring Mode only. For Send/Receive, use a COM port.";
    const QString tapRate = "For a TAP port you always need to specify serial communication parameters (baud "
                            "rate, ...). Please correct.";
    // Checks of the combination do not stop at the first failure: TAP0 in Send/Receive with rate
    // "None" brings both tap messages, and the focus is that of the later one, the rate. For a
    // mixed WTP pair the focus goes to the channel that is not a WTP port. "com3" clashes with
    // "COM3", so the channels are compared after their names are evened out. WTP ports may go
    // without a rate, TAP ports may not.
    const Case cases[] = {
        { 1, "COM3", "com3", "9600", { samePort }, false, Focus::channel2 },
        { 1, "WTP0", "WTP1", "None", {}, true, Focus::none },
        { 1, "WTP0", "TAP1", "9600", { wtpBoth }, false, Focus::channel2 },
        { 1, "TAP0", "WTP1", "9600", { wtpBoth }, false, Focus::channel1 },
        { 1, "TAP0", "TAP1", "None", { tapRate }, false, Focus::commSpeed },
        { 0, "TAP0", "COM2", "None", { tapOnly, tapRate }, false, Focus::commSpeed },
        { 0, "COM300", "COM2", "9600", { illegalCom }, false, Focus::channel1 },
        { 0, "COM1", "COM2", "fast", { "Illegal value. Please correct." }, false, Focus::commSpeed },
        { 0, "COM1", "COM2", "230400", {}, true, Focus::none },
    };
    for (const Case &c : cases) {
        // Each row starts again from COM1 and COM2 with a new dialog, because an accepted row
        // changes the project and would spoil the "nothing stored" check of the rows after it.
        setProject(0, "COM1", "COM2");
        ProjectSettingsModel dialog(sources());
        dialog.load();
        dialog.selectMode(c.mode);
        // The fields are filled after the mode is chosen, so that nothing the switch does to them
        // can alter the row's values.
        dialog.controls.channel1 = QString::fromLatin1(c.channel1);
        dialog.controls.channel2 = QString::fromLatin1(c.channel2);
        dialog.controls.commSpeed = QString::fromLatin1(c.speed);
        // Drops anything said while loading and switching the mode, leaving only the messages of
        // ok().
        takeMessages();
        const ProjectSettingsModel::OkResult result = dialog.ok();
        EXPECT_EQ(takeMessages(), c.messages) << c.channel1 << " " << c.channel2 << " " << c.speed;
        EXPECT_EQ(result.applied, c.applied) << c.channel1 << " " << c.channel2;
        EXPECT_EQ(result.focus, c.focus) << c.channel1 << " " << c.channel2;
        if (!c.applied) {
            EXPECT_EQ(ProgramSettings::commSettings.CommChannelA, "COM1") << "nothing stored";
        }
    }
    // setProject() put 9600 back before the last row, so this value can only come from that row's
    // ok(). The two notices counted next belong to the two accepted rows; a refused OK must not
    // mark the project modified.
    EXPECT_EQ(ProgramSettings::commSettings.CommSpeed, 230400);
    EXPECT_EQ(mainWindow.enableSaveCalls, 2);
}

TEST_F(ProjectSettingsLogic, unusualRatesAndRs485AreAskedAboutOnlyWhileTheyApply)
{
    // The tab is compared only for refused rows. Rows without a question still script Cancel, so
    // an unexpected question would turn their OK into a refusal as well as show up as a message.
    struct Case
    {
        int32_t mode;
        const char *speed;
        int32_t flow;
        MsgBoxResult answer;
        QString question; // the start of the one question asked; empty: none
        bool applied;
        int32_t tab;
    };
    const Case cases[] = {
        { 0, "50", 0, MsgBoxResult::cancel, "You are using an extremly low baud rate (50 baud).", false, 0 },
        { 0, "100000", 0, MsgBoxResult::ok, "You are using a non-standard baud rate (100000 baud).", true,
            0 },
        { 1, "100000", 0, MsgBoxResult::cancel, "You are using a non-standard baud rate", false, 0 },
        { 0, "None", 0, MsgBoxResult::cancel, {}, true, 0 },
        { 0, "9600", 6, MsgBoxResult::cancel, "You are using Flow Control: RS485 Transceiver Control.", false,
            1 },
        { 0, "9600", 6, MsgBoxResult::ok, "You are using Flow Control: RS485 Transceiver Control.", true, 0 },
        { 1, "9600", 6, MsgBoxResult::cancel, {}, true, 0 }, // flow control is off in Monitoring mode
    };
    for (const Case &c : cases) {
        setProject(c.mode, "COM1", "COM2");
        ProjectSettingsModel dialog(sources());
        dialog.load();
        dialog.controls.commSpeed = QString::fromLatin1(c.speed);
        dialog.controls.flowControl = c.flow;
        takeMessages();
        // Scripted only after load(), so the answer is kept for the question that ok() asks.
        messages.script = { c.answer };
        const ProjectSettingsModel::OkResult result = dialog.ok();
        if (c.question.isEmpty()) {
            EXPECT_TRUE(messages.shown.empty()) << c.speed;
        } else {
            ASSERT_EQ(messages.shown.size(), 1u) << c.speed;
            EXPECT_TRUE(messages.shown[0].text.startsWith(c.question))
                << messages.shown[0].text.toStdString();
            EXPECT_EQ(messages.shown[0].buttons, MsgBoxButtons::okCancel);
            EXPECT_EQ(messages.shown[0].defaultButton, 1) << "Cancel is the default";
        }
        EXPECT_EQ(result.applied, c.applied) << c.speed;
        if (!c.applied) {
            EXPECT_EQ(result.tab, c.tab) << c.speed;
        }
        takeMessages();
        // A row that asks nothing leaves its answer unused; it must not be there when the next row
        // loads its dialog.
        messages.script.clear();
    }
}

TEST_F(ProjectSettingsLogic, okAppliesEverythingToTheProjectChannelsAndUserSettings)
{
    setProject(0, "COM1", "COM2");
    ProgramSettings::commDisplayMode = 0;
    loaded();
    ProjectSettingsModel::Controls &c = model.controls;
    // Typed in lower case and never passed through checkChannelField() by the test, so ok() has to
    // even out the name itself.
    c.channel1 = "com5";
    c.commSpeed = "19200";
    c.parity = 0;
    c.dataBits = 2;
    c.stopBits = 2;
    c.flowControl = 2;
    c.parityErrorChar = "#";
    c.contentFilter = 3;
    c.alias1 = "  PC ";
    c.alias2 = "device";

    // The joined message texts explain a refusal, which would make every check below meaningless.
    ASSERT_TRUE(model.ok().applied) << takeMessages().join('|').toStdString();
    const CommSettingsRecord &project = ProgramSettings::commSettings;
    EXPECT_EQ(project.CommType, 0);
    EXPECT_EQ(project.CommChannelA, "COM5");
    EXPECT_EQ(project.CommChannelB, "COM2") << "the hidden field is kept";
    EXPECT_EQ(project.CommSpeed, 19200);
    EXPECT_EQ(project.CommParity, 0);
    // 35 is the character code of "#".
    EXPECT_EQ(project.CommParErrChar, 35);
    EXPECT_EQ(project.CommDataBits, 3);
    EXPECT_EQ(project.CommStopBits, 2);
    EXPECT_EQ(project.CommFlowControl, 2);
    EXPECT_EQ(project.ChannelAliasA, "PC");
    EXPECT_EQ(project.ChannelAliasB, "device");
    EXPECT_EQ(ProgramSettings::commDisplayMode, 3);
    // The channel string is put together from the stored values: parity 0 gives EVEN, data bits 3
    // gives 7, flow control 2 gives RTSCTS, and the error character comes last as its number.
    EXPECT_EQ(communication.channel1()->channelSettings(), "COM5:19200,EVEN,7,2,RTSCTS,35");
    // Only the part before the first colon is compared, which is the port name.
    EXPECT_EQ(communication.channel2()->channelSettings().section(':', 0, 0), "COM2");
    EXPECT_EQ(mainWindow.enableSaveCalls, 1);
    // OK also writes the choices to the user settings, where the rate is kept as text.
    EXPECT_EQ(SettingsStore::user().value("Communication", "CommChannelA"), QStringLiteral("COM5"));
    EXPECT_EQ(SettingsStore::user().value("Communication", "CommSpeedStr"), QStringLiteral("19200"));
}

TEST_F(ProjectSettingsLogic, okWithoutAChangeStillMarksTheProjectModified)
{
    setProject(0, "COM1", "COM2");
    // A copy, not a reference: a reference would compare the record with itself.
    const CommSettingsRecord before = ProgramSettings::commSettings;
    ASSERT_TRUE(loaded().ok().applied);
    EXPECT_EQ(mainWindow.enableSaveCalls, 1);
    EXPECT_EQ(ProgramSettings::commSettings.CommChannelA, before.CommChannelA);
    EXPECT_EQ(ProgramSettings::commSettings.CommSpeed, before.CommSpeed);
}

TEST_F(ProjectSettingsLogic, listsFollowPortsAndTapsAndKeepTheTypedTexts)
{
    portListText = "COM4  (ttyUSB3 - adapter)\r\n";
    setProject(1, "COM4", "COM2");
    loaded();
    EXPECT_FALSE(model.refreshPortLists()) << "nothing changed";

    // A half-typed name, which the refresh must neither complete nor replace.
    model.controls.channel1 = "COM";
    portListText += "COM5  (ttyUSB4 - adapter)\r\n";
    // Channel 1 lists the A sides and channel 2 the B sides, so index 0 appears as TAP0 in the
    // first list and index 1 as TAP1 in the second, under a heading of their own.
    modFTDISupport::tapAIndices = { 0 };
    modFTDISupport::tapBIndices = { 1 };
    modFTDISupport::tapCount = 1;
    EXPECT_TRUE(model.refreshPortLists());
    EXPECT_EQ(model.controls.channel1, "COM");
    EXPECT_EQ(model.controls.channel1List,
        QStringList({ "--- Serial Ports ---", "COM4  (ttyUSB3 - adapter)", "COM5  (ttyUSB4 - adapter)",
            "--- USB Taps ---", "TAP0" }));
    EXPECT_EQ(model.controls.channel2List.last(), "TAP1");

    model.controls.channel1 = "TAP0";
    // Picking one side of a tap fills in the other side on the other channel.
    model.channelPicked(1);
    EXPECT_EQ(model.controls.channel2, "TAP1");
    // Headings can be picked but are no ports; the field takes the first port below the heading,
    // without its description.
    model.controls.channel2 = "--- Serial Ports ---";
    model.channelPicked(2);
    EXPECT_EQ(model.controls.channel2, "COM4");
    EXPECT_TRUE(messages.shown.empty());

    model.selectMode(0);
    // Three entries are the serial heading and two COM ports; the tap heading and TAP0 have gone
    // from the five above.
    EXPECT_EQ(model.controls.channel1List.size(), 3) << "Send/Receive lists COM ports only";
}

TEST_F(ProjectSettingsLogic, controlStatesFollowModePortsAndRate)
{
    struct Case
    {
        int32_t mode;
        const char *channel1;
        const char *channel2;
        const char *speed;
        bool tap, wtp, lineProperties, flowControl;
    };
    const Case cases[] = {
        { 0, "COM1", "COM2", "9600", false, false, true, true },
        { 0, "COM1", "COM2", "None", false, false, false, false },
        { 1, "COM1", "COM2", "9600", false, false, true, false },
        { 1, "TAP0", "TAP1", "None", true, false, false, false },
        { 1, "WTP0", "WTP1", "None", false, true, false, false },
        { 0, "COM1", "WTP1", "9600", false, false, true, true }, // a hidden channel 2 does not count
        { 1, "COM1", "WTP1", "9600", false, true, true, false },
    };
    for (const Case &c : cases) {
        setProject(c.mode, c.channel1, c.channel2);
        // A value other than 0, so that a reset to Off can be seen.
        ProgramSettings::commSettings.CommFlowControl = 2;
        ProjectSettingsModel dialog(sources());
        dialog.load();
        dialog.controls.commSpeed = QString::fromLatin1(c.speed);
        // Writing to the controls directly does not update the flags, so the test asks for it.
        dialog.updateControlStates();
        const ProjectSettingsModel::Flags &f = dialog.flags();
        const std::string label = std::string(c.channel1) + " " + c.channel2 + " " + c.speed;
        EXPECT_EQ(f.tapInvolved, c.tap) << label;
        EXPECT_EQ(f.wtpInvolved, c.wtp) << label;
        EXPECT_EQ(f.linePropertiesEnabled, c.lineProperties) << label;
        EXPECT_EQ(f.flowControlEnabled, c.flowControl) << label;
        EXPECT_EQ(f.baudIsNone, QLatin1String(c.speed) == QLatin1String("None")) << label;
        // Flow control falls back to 0 only when the rate is "None". In Monitoring mode with a
        // rate the control is disabled but keeps its 2.
        EXPECT_EQ(dialog.controls.flowControl, c.lineProperties ? 2 : 0)
            << "Off without line properties: " << label;
    }
}

TEST_F(ProjectSettingsLogic, ctrlTabWrapsRoundTheTabs)
{
    loaded();
    // True steps backwards, so from tab 0 it wraps to tab 2, the last of three; the forward step
    // then wraps back to 0.
    model.selectNextTab(true);
    EXPECT_EQ(model.controls.tab, 2);
    model.selectNextTab(false);
    EXPECT_EQ(model.controls.tab, 0);
    model.selectNextTab(false);
    EXPECT_EQ(model.controls.tab, 1);
}

} // namespace
