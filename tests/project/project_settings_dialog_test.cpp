// The project settings dialog on the offscreen platform, controls found by their names: the
// channel lists with COM ports mapped through ports.conf and simulated taps, the checks when a
// field is left, OK on an open channel, and Cancel.

#include "binding/modDLLSupport.h"
#include "comm/FtdiListDevicesBinding.h"
#include "comm/MdMain.h"
#include "comm/modPortEnumeration.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "platform/widgets/Twips.h"
#include "project/frmProjectSettings.h"
#include "project/settings/SettingsStore.h"
#include "tests/common/pty_peer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/scoped_state.h"
#include "tests/common/test_environment.h"
#include "tests/project/project_settings_test_support.h"
#include "tests/sim/sim_test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace projectsettingstest;

namespace {

// Gives the dialog a controlled set of hardware: a pseudo-terminal stands behind COM7, and the tap
// library is replaced by a simulated one. Tests act on the controls as a user would and then read
// the global settings, the stored settings and the collected messages.
class ProjectSettingsDialog : public ProjectSettingsTest
{
protected:
    ProjectSettingsDialog()
    {
        // The members declared at the end of the class are built before this body runs, so the
        // variable naming the simulated library is set and the path of the pseudo-terminal exists.
        // The resets drop devices left over from an earlier test.
        FtdiListDevicesBinding::reset();
        simFtReset();
        tess::test::writePortMap({ "COM7=" + line.slavePath() });
    }

    // This body runs before the members are destroyed, so the simulation is reset while its
    // library variable is still set.
    ~ProjectSettingsDialog() override
    {
        simFtReset();
        FtdiListDevicesBinding::reset();
    }

    // The ports of ports.conf only, none of the machine's own, and the simulated taps.
    ProjectSettingsPortLists::Sources mappedPorts()
    {
        // The empty folder takes the place of the system's device tree, which keeps the lists the
        // same on any machine. The lambda refers to the fixture, so a dialog must not outlive it.
        return { [this] { return modPortEnumeration::listAllPorts(noSysfs.path()); },
            [] { modFTDISupport::scanTaps(); } };
    }

    std::unique_ptr<frmProjectSettings> open()
    {
        auto dialog = std::make_unique<frmProjectSettings>(nullptr, mappedPorts());
        // Messages shown while the dialog was being built are discarded, so that a later
        // comparison sees only what the test itself caused.
        takeMessages();
        return dialog;
    }

    // Focus changes, and with them the field checks, need an active window. The function returns
    // void because ASSERT_TRUE requires it; a failure leaves this function but not the test that
    // called it.
    void showActive(frmProjectSettings &dialog)
    {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value; the
    // message names the control that was not found.
    template <typename W = QWidget> static W *control(QWidget &dialog, const char *name)
    {
        W *widget = dialog.findChild<W *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Walks up the parents to the page that holds the control, or returns null when it lies
    // outside the pages, as the OK button does.
    static QWidget *pageOf(QWidget *widget)
    {
        QWidget *page = widget;
        while (page && !page->objectName().startsWith("picOptions_"))
            page = page->parentWidget();
        return page;
    }

    // Shown or enabled on its page, whether or not the page is the one selected.
    static bool shown(QWidget &dialog, const char *name)
    {
        QWidget *widget = control(dialog, name);
        // isVisible would be false for everything on a page that is not selected; asking relative
        // to the page leaves the page's own state out of the answer.
        return widget->isVisibleTo(pageOf(widget));
    }
    static bool enabled(QWidget &dialog, const char *name)
    {
        QWidget *widget = control(dialog, name);
        return widget->isEnabledTo(pageOf(widget));
    }

    // Types into a text box or the text of a combo box, replacing what it held.
    static void type(QWidget &dialog, const char *name, const QString &text)
    {
        QWidget *field = control(dialog, name);
        // An editable combo box takes its keys in an inner line edit, so the text is selected and
        // typed there, while the focus goes to the combo box.
        auto *combo = qobject_cast<QComboBox *>(field);
        QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(field);
        field->setFocus(Qt::OtherFocusReason);
        // The first key replaces the selection. An empty text sends no key and would leave the old
        // content in place.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    static QString portEntry(int com, const tess::test::PtyPeer &peer)
    {
        const QString path = QString::fromStdString(peer.slavePath());
        // mid(5) cuts off "/dev/": for /dev/pts/3 on port 7 the entry reads "COM7  (pts/3 -
        // /dev/pts/3)".
        return QStringLiteral("COM%1  (%2 - %3)").arg(com).arg(path.mid(5), path);
    }

    static QStringList entries(QWidget &dialog, const char *comboName)
    {
        auto *combo = control<QComboBox>(dialog, comboName);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        return items;
    }

    // Restored when the fixture goes, so other tests in the same process do not see the simulated
    // library.
    tess::test::ScopedEnvironmentVariable simulatedTaps { "TESSALINE_D2XX_LIBRARY",
        tess::test::binaryDir() + "/libftd2xx_sim.so" };
    QTemporaryDir noSysfs;
    tess::test::PtyPeer line;
};

TEST_F(ProjectSettingsDialog, channelListsShowMappedPortsAndTapsAndFollowWhatIsPluggedIn)
{
    // The two halves of the dual device form one tap, TAP0 with TAP1; the accessory alone supplies
    // both WTP4 and WTP5.
    simFtAddDevice("Dual RS232 A", "T1A");
    simFtAddDevice("Dual RS232 B", "T1B");
    simFtAddAccessory("FT245R USB FIFO", "K1");
    // Mode 1 is monitoring, without which no taps would be listed. COM2 is not in the port map, so
    // it is missing from the lists although the project names it.
    setProject(1, "COM7", "COM2");
    auto dialog = open();

    EXPECT_EQ(entries(*dialog, "comboChannel1"),
        QStringList({ "--- Serial Ports ---", portEntry(7, line), "--- USB Taps ---", "TAP0", "WTP4" }));
    EXPECT_EQ(entries(*dialog, "comboChannel2"),
        QStringList({ "--- Serial Ports ---", portEntry(7, line), "--- USB Taps ---", "TAP1", "WTP5" }));
    // The field keeps the short name from the project and does not take over the longer list entry
    // for the same port.
    EXPECT_EQ(control<QComboBox>(*dialog, "comboChannel1")->currentText(), "COM7");

    auto *timer = control<QTimer>(*dialog, "TimerPortList");
    EXPECT_EQ(timer->interval(), 4000);
    EXPECT_TRUE(timer->isActive());

    // An adapter plugged in while the user types: the lists grow, the typed text stays.
    control<QComboBox>(*dialog, "comboChannel1")->setEditText("CO");
    tess::test::PtyPeer adapter;
    tess::test::writePortMap({ "COM7=" + line.slavePath(), "COM8=" + adapter.slavePath() });
    // A short interval replaces the four seconds just checked, so the test need not wait for a
    // regular refresh.
    timer->start(10);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return entries(*dialog, "comboChannel1").contains(portEntry(8, adapter)); }));
    EXPECT_EQ(control<QComboBox>(*dialog, "comboChannel1")->currentText(), "CO");

    // Picking tap A of a tap puts its channel B into the second field.
    auto *channel1 = control<QComboBox>(*dialog, "comboChannel1");
    const int tap = channel1->findText("TAP0");
    channel1->setCurrentIndex(tap);
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so the test sends it itself.
    emit channel1->activated(tap);
    EXPECT_EQ(control<QComboBox>(*dialog, "comboChannel2")->currentText(), "TAP1");
}

TEST_F(ProjectSettingsDialog, aRefusedFieldKeepsTheFocusAndItsTextAndOkWaitsForIt)
{
    setProject(0, "COM7", "COM2");
    auto dialog = open();
    showActive(*dialog);

    // COM300 is outside the accepted port numbers; Tab then leaves the field and so triggers the
    // check.
    type(*dialog, "comboChannel1", "COM300");
    QTest::keyClick(control(*dialog, "comboChannel1"), Qt::Key_Tab);
    EXPECT_EQ(takeMessages(), QStringList { illegalCom });
    EXPECT_TRUE(control(*dialog, "comboChannel1")->hasFocus());
    EXPECT_EQ(control<QComboBox>(*dialog, "comboChannel1")->currentText(), "COM300");

    // The click takes the focus from the field, which is checked and refused again, and the dialog
    // must not close on that same click.
    QTest::mouseClick(control(*dialog, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(takeMessages(), QStringList { illegalCom }) << "the click on OK only checked the field";
    EXPECT_TRUE(dialog->isVisible());

    // Typing into the next field moves the focus and thereby checks this one; the lower-case name
    // ends up as COM3 in the settings.
    type(*dialog, "comboChannel1", "com3");
    type(*dialog, "comboCommSpeed", "none");
    // Enter accepts the dialog while the speed field still has the focus, so its text has not been
    // checked by leaving it. OK has to do that itself, or "none" would not arrive as 0.
    QTest::keyClick(control(*dialog, "comboCommSpeed"), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << takeMessages().join('|').toStdString();
    EXPECT_EQ(ProgramSettings::commSettings.CommChannelA, "COM3");
    EXPECT_EQ(ProgramSettings::commSettings.CommSpeed, 0) << "OK checked the field Enter left unchecked";
    EXPECT_EQ(mainWindow.enableSaveCalls, 1);
}

TEST_F(ProjectSettingsDialog, eachFieldSaysWhyItRefuses)
{
    setProject(0, "COM7", "COM2");
    auto dialog = open();
    showActive(*dialog);
    struct Case
    {
        const char *field;
        const char *typed;
        const char *corrected;
        QString message;
    };
    // A refused channel text stays as typed for the user to edit, while speed and parity character
    // are replaced by a valid value. The order of the last two rows matters: after the 300 case
    // the loop types 9, and that is the previous value "09" which "ab" falls back to.
    const Case cases[] = {
        { "comboChannel1", "SERVER:4000", "SERVER:4000", illegalPort },
        { "comboChannel1", "COM3:19200,EVEN,9", "COM3:19200,EVEN,9", illegalComParameters },
        { "comboCommSpeed", "-3", "1", "Illegal value. Please correct." },
        { "comboCommSpeed", "abc", "1", "Illegal value. Please correct." },
        { "comboCommSpeed", "123456789", "99999999", "Illegal value. Please correct." },
        { "PicOp0ParErrCombo", "300", "255", "Illegal value. Please correct." },
        { "PicOp0ParErrCombo", "ab", "09", "Illegal value. Please correct." }, // the value before stays
    };
    for (const Case &c : cases) {
        type(*dialog, c.field, QString::fromLatin1(c.typed));
        QTest::keyClick(control(*dialog, c.field), Qt::Key_Tab);
        EXPECT_EQ(takeMessages(), QStringList { c.message }) << c.typed;
        EXPECT_TRUE(control(*dialog, c.field)->hasFocus()) << c.typed;
        EXPECT_EQ(control<QComboBox>(*dialog, c.field)->currentText(), QLatin1String(c.corrected)) << c.typed;
        // Comparing with a std::string compares the characters, not the pointers. A valid value is
        // put back so that the next case can leave the field without a message of its own.
        type(*dialog, c.field, c.field == std::string("comboChannel1") ? "COM7" : "9");
        QTest::keyClick(control(*dialog, c.field), Qt::Key_Tab);
        // Fatal, because a message at this point would mean the focus is still held and the
        // following cases would start from the wrong state.
        ASSERT_EQ(takeMessages(), QStringList()) << c.typed;
    }
    // Enter in the parity-error field checks it; the dialog stays.
    type(*dialog, "PicOp0ParErrCombo", "#");
    QTest::keyClick(control(*dialog, "PicOp0ParErrCombo"), Qt::Key_Return);
    // In the speed field Enter accepts the dialog; here it only turns the character into its
    // listed form, 35 for "#".
    EXPECT_EQ(control<QComboBox>(*dialog, "PicOp0ParErrCombo")->currentText(), "35 ('#')");
    EXPECT_TRUE(dialog->isVisible());
}

// A message box whose owner's events run while it is open, as under a real box's own loop.
class BoxOverTheDialog final : public MessageBoxService
{
public:
    // Must be set before a box is shown, since calling an empty std::function throws.
    std::function<void()> whileOpen;
    QStringList texts;

    MsgBoxResult show(const MessageBoxRequest &request) override
    {
        texts.append(request.text);
        // Runs before the answer is returned, so the dialog's code is still waiting for the box at
        // this moment.
        whileOpen();
        return defaultAnswerOf(request);
    }
};

// The port lists refresh every few seconds, also while the user reads a field's message: the box
// stands over the corrected text, and the refresh keeps it.
TEST_F(ProjectSettingsDialog, aCorrectedFieldStaysCorrectedWhileItsMessageIsOpen)
{
    setProject(0, "COM7", "COM2");
    int listings = 0;
    // Built directly and not through open(), because the test needs its own port source that
    // counts how often the list is read.
    frmProjectSettings dialog(nullptr,
        { [&] {
             ++listings;
             return modPortEnumeration::listAllPorts(noSysfs.path());
         },
            [] { modFTDISupport::scanTaps(); } });
    showActive(dialog);
    auto *refresh = control<QTimer>(dialog, "TimerPortList");
    BoxOverTheDialog box;
    // Installed only after the dialog is up: a message during its construction would otherwise
    // call whileOpen before it is set.
    const ScopedInstall<MessageBoxService> installed(box);
    const struct
    {
        const char *field;
        const char *typed;
        const char *corrected;
    } cases[] = { { "comboCommSpeed", "abc", "1" }, { "comboCommSpeed", "123456789", "99999999" },
        { "PicOp0ParErrCombo", "300", "255" } };
    for (const auto &c : cases) {
        auto *field = control<QComboBox>(dialog, c.field);
        QString underTheBox;
        // The captured locals belong to this pass of the loop; the function is called during the
        // Tab key below, while they still exist.
        box.whileOpen = [&] {
            underTheBox = field->currentText();
            const int before = listings;
            // An interval of 0 makes the timer fire as soon as events are handled, and the wait
            // handles them inside the open box. A higher count proves that a refresh really took
            // place there.
            refresh->start(0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return listings > before; }, 10000));
            // Back to the normal interval, or the timer would keep refreshing without pause for
            // the rest of the test.
            refresh->start(ProjectSettingsModel::portListInterval);
        };
        type(dialog, c.field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(box.texts, QStringList { "Illegal value. Please correct." }) << c.typed;
        box.texts.clear();
        // This text was read before the refresh and the next one after it, so the two together
        // show that the correction came before the box and survived the refresh.
        EXPECT_EQ(underTheBox, QLatin1String(c.corrected)) << c.typed;
        EXPECT_EQ(field->currentText(), QLatin1String(c.corrected)) << c.typed;
        EXPECT_TRUE(field->hasFocus()) << c.typed;
    }
}

// A pasted alias keeps what the box takes, the length the project and the settings keep.
TEST_F(ProjectSettingsDialog, aPastedAliasKeepsWhatTheBoxTakes)
{
    setProject(0, "COM7", "COM2");
    auto dialog = open();
    showActive(*dialog);
    // The alias field is on another page, which has to be selected before the field can take the
    // focus.
    control<QTabBar>(*dialog, "tbsOptions")->setCurrentIndex(ProjectSettingsModel::filterAliasTab);
    auto *alias = control<QLineEdit>(*dialog, "txtAlias1");
    alias->setFocus(Qt::OtherFocusReason);
    // insert puts in the whole text at once, as pasting does, and is bound by the field's maximum
    // length: 100 characters too many are offered, and exactly maxAliasLength must remain.
    alias->insert(QString(CommSettingsRecord::maxAliasLength + 100, QLatin1Char('p')));
    QTest::mouseClick(control(*dialog, "cmdOK"), Qt::LeftButton);

    ASSERT_EQ(dialog->result(), QDialog::Accepted) << takeMessages().join('|').toStdString();
    const QString kept(CommSettingsRecord::maxAliasLength, QLatin1Char('p'));
    EXPECT_EQ(ProgramSettings::commSettings.ChannelAliasA, kept);
    // The same length has to reach the user's stored settings as well as the project's.
    EXPECT_EQ(SettingsStore::user().value("Communication", "ChannelAliasA"), kept);
}

TEST_F(ProjectSettingsDialog, cancelEscapeAndTheCloseBoxChangeNothing)
{
    setProject(0, "COM7", "COM2");
    // A copy, so that later changes to the global record cannot alter what it is compared with.
    const CommSettingsRecord before = ProgramSettings::commSettings;
    const std::optional<QString> stored = SettingsStore::user().value("Communication", "CommSpeedStr");
    // The passes cover the Cancel button, Escape and closing the window, with a new dialog for
    // each.
    for (int way = 0; way < 3; ++way) {
        auto dialog = open();
        showActive(*dialog);
        type(*dialog, "txtAlias1", "renamed");
        control<QAbstractButton>(*dialog, "optFlowControl_3")->click();
        // "fast" would be refused if the field were checked. It is typed last, so the focus is
        // still there when the dialog is closed, and any check would show a message.
        type(*dialog, "comboCommSpeed", "fast");
        if (way == 0)
            QTest::mouseClick(control(*dialog, "cmdCancel"), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(control(*dialog, "comboCommSpeed"), Qt::Key_Escape);
        else
            dialog->close();
        EXPECT_FALSE(dialog->isVisible()) << way;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << way;
        EXPECT_TRUE(messages.shown.empty()) << "closing checks nothing: " << way;
    }
    EXPECT_EQ(ProgramSettings::commSettings.ChannelAliasA, before.ChannelAliasA);
    EXPECT_EQ(ProgramSettings::commSettings.CommFlowControl, before.CommFlowControl);
    EXPECT_EQ(ProgramSettings::commSettings.CommSpeed, before.CommSpeed);
    EXPECT_EQ(mainWindow.enableSaveCalls, 0);
    // The user's settings are compared too, since OK writes to them besides the project.
    EXPECT_EQ(SettingsStore::user().value("Communication", "CommSpeedStr"), stored);
}

TEST_F(ProjectSettingsDialog, okAppliesTheNewLineParametersToAnOpenChannel)
{
    tess::test::ScopedCoreLibrary coreLibrary;
    // A real channel is opened here, which needs the core library; if it cannot be initialised the
    // rest has no meaning, hence the fatal check.
    ASSERT_TRUE(modDLLSupport::initCoreLibrary()) << modDLLSupport::coreLibraryErrorText.toStdString();
    tess::test::PtyPeer port;
    // This replaces the map written by the fixture, so COM7 is no longer available in this test.
    tess::test::writePortMap({ "COM5=" + port.slavePath() });
    setProject(0, "COM5", "COM2");
    communication.setupCommChannelObjects();
    ClCommChannel &channel = *communication.channel1();
    channel.setQueueID(1);
    channel.openChannel();
    // The channel must be open before OK is pressed, because the test is about changing parameters
    // on a line in use.
    ASSERT_EQ(channel.channelStatus(), ChannelStatus::Open) << channel.channelLastError().toStdString();

    auto dialog = open();
    showActive(*dialog);
    type(*dialog, "comboCommSpeed", "19200");
    // The first entry of the parity list is EVEN, as the settings text below shows.
    control<QComboBox>(*dialog, "PicOp0ParityCombo")->setCurrentIndex(0);
    QTest::mouseClick(control(*dialog, "cmdOK"), Qt::LeftButton);

    EXPECT_EQ(dialog->result(), QDialog::Accepted) << takeMessages().join('|').toStdString();
    // Rate and parity are the two values changed in the dialog. The channel must hold them itself
    // and still be open, not just the project.
    EXPECT_EQ(channel.channelSettings(), "COM5:19200,EVEN,8,1,OFF,63");
    EXPECT_EQ(channel.channelStatus(), ChannelStatus::Open);
    EXPECT_TRUE(channel.IsOpen());
    channel.closeChannel();
}

TEST_F(ProjectSettingsDialog, controlsShowWhatApplies)
{
    // A project setup with the controls that must be visible and those that must not. Only the
    // telling ones are listed, not the dialog's full contents.
    struct Case
    {
        int32_t mode;
        const char *channel1;
        const char *channel2;
        int32_t speed;
        std::vector<const char *> shownControls;
        std::vector<const char *> hiddenControls;
    };
    // Speed 0 means no baud rate: hints take the place of the parity and stop bit fields. Which
    // hint appears depends on the mode and the kind of channel, so serial ports, TAP and WTP have
    // rows of their own.
    const Case cases[] = {
        { 0, "COM7", "COM2", 0,
            { "labNoBaudRate", "labNoBaudRate2", "labNoBaudRate3", "labChangeCommMode", "labCommChnlHelp_0" },
            { "PicOp0ParityCombo", "labNoBaudRateTap", "labFlowControlUnavailable1", "comboChannel2",
                "labFlowWarning" } },
        { 0, "COM7", "COM2", 9600, { "PicOp0ParityCombo", "labFlowWarning", "PicOp0lblSelectPortA" },
            { "labNoBaudRate", "labChangeCommMode", "comboWendelSigLevel",
                "PicOp0lblSelectPortA_Intercept" } },
        { 1, "TAP0", "TAP1", 0,
            { "labNoBaudRateTap", "comboChannel2", "labCommChnlHelp_1", "labChangeCommMode" },
            { "labNoBaudRate", "labNoBaudRate3", "PicOp0StopBitsCombo", "labFlowControlUnavailable1" } },
        { 1, "COM7", "COM2", 9600, { "labFlowControlUnavailable1", "labChangeCommMode" },
            { "labNoBaudRate3", "labFlowWarning" } },
        { 1, "WTP0", "WTP1", 0, { "labNoBaudRateKestroScan", "comboWendelSigLevel" },
            { "labNoBaudRateTap" } },
    };
    for (const Case &c : cases) {
        // The project is set before the dialog is opened, and a new dialog is made for each row,
        // so no state carries over from the row before.
        setProject(c.mode, c.channel1, c.channel2, c.speed);
        auto dialog = open();
        for (const char *name : c.shownControls)
            EXPECT_TRUE(shown(*dialog, name)) << name << " with " << c.channel1 << " " << c.speed;
        for (const char *name : c.hiddenControls)
            EXPECT_FALSE(shown(*dialog, name)) << name << " with " << c.channel1 << " " << c.speed;
        // This option needs both mode 0 and a baud rate; the rows cover either one missing.
        EXPECT_EQ(enabled(*dialog, "optFlowControl_6"), c.mode == 0 && c.speed != 0);
        // Widths are given in twips, 1440 to the inch, so 4235 is about 282 pixels at 96 dots per
        // inch. The field is narrower in mode 1, where the second channel appears as well.
        EXPECT_EQ(
            control(*dialog, "comboChannel1")->width(), twipsToPixels(c.mode == 0 ? 4235 : 2775, *dialog));
        // In mode 0 the default name is the direction TX; in mode 1 it is the name of the channel
        // itself.
        EXPECT_EQ(control<QLineEdit>(*dialog, "txtDefault1")->text(), c.mode == 0 ? "TX" : c.channel1);
        EXPECT_TRUE(messages.shown.empty());
    }
}

// The manual flow control option carries its whole caption, wrapped within the dialog; a click
// on the text selects it.
TEST_F(ProjectSettingsDialog, theManualFlowControlOptionCarriesItsWholeCaption)
{
    setProject(0, "COM7", "COM2", 9600);
    // Starts with a different option selected, so that the click at the end is what checks this
    // one.
    ProgramSettings::commSettings.CommFlowControl = 0;
    auto dialog = open();
    showActive(*dialog);
    control<QTabBar>(*dialog, "tbsOptions")->setCurrentIndex(1);
    QCoreApplication::processEvents(); // lays the page out
    auto *manual = control<QAbstractButton>(*dialog, "optFlowControl_1");
    EXPECT_EQ(manual->text(),
        QStringLiteral(
            "Manual  -  RTS / DTR can be set or reset manually. CTS / DSR lines are displayed, but "
            "not used for synchronization."));
    // The right edge is converted to the dialog's coordinates, because the option's own position
    // is relative to its parent.
    EXPECT_LE(manual->mapTo(dialog.get(), QPoint(manual->width(), 0)).x(), dialog->width());
    EXPECT_GE(manual->height(), 2 * manual->fontMetrics().height()) << "the caption wraps";
    // Four pixels inside the lower right corner is far from the round button, so the click has to
    // work on the caption's area.
    QTest::mouseClick(manual, Qt::LeftButton, Qt::NoModifier, manual->rect().bottomRight() - QPoint(4, 4));
    EXPECT_TRUE(manual->isChecked());
}

TEST_F(ProjectSettingsDialog, ctrlTabSwitchesPagesAndOpeningOnATabSelectsIt)
{
    auto dialog = open();
    showActive(*dialog);
    auto *tabs = control<QTabBar>(*dialog, "tbsOptions");
    // Shift+Tab arrives as Backtab in Qt. Going back from the first page wraps round to the last,
    // index 2, and Ctrl+Tab from there wraps to 0.
    QTest::keyClick(
        control(*dialog, "PicOp0ParityCombo"), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);
    // Only the selected page is enabled, which keeps the focus from moving into controls on the
    // others.
    EXPECT_TRUE(control(*dialog, "picOptions_2")->isEnabled());
    EXPECT_FALSE(control(*dialog, "picOptions_0")->isEnabled());
    QTest::keyClick(control(*dialog, "txtAlias1"), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);

    // openOnTab counts from 1 while the tab bar counts from 0, so 2 selects index 1. Passing 1
    // changes nothing, which is why the index is still 1 after the next call.
    dialog->openOnTab(2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(control(*dialog, "picOptions_1")->isEnabled());
    dialog->openOnTab(1);
    EXPECT_EQ(tabs->currentIndex(), 1) << "tab 1 is where every dialog opens";
    // The signal is emitted directly, as a click on the link would do; the hint leads back to the
    // first page, where the mode is chosen.
    control<QLabel>(*dialog, "labChangeCommMode")->linkActivated("#");
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// The Monitoring hint sends to the online help with F1: the key opens the topic of the page
// shown, wherever the focus is in the dialog.
TEST_F(ProjectSettingsDialog, f1OpensTheHelpTopicOfThePageShown)
{
    FakeHelpViewer help;
    // The fake viewer records the topics asked for, so no real help window opens.
    ScopedInstall<HelpViewer> installedHelp { help };
    // The help file's name is set for this test only and gets its old value back at the end.
    tess::test::ScopedValue<QString> helpFolder { MdMain::current().helpFile, QStringLiteral("help") };
    auto dialog = open();
    showActive(*dialog);
    // Selecting the second mode brings up the monitoring hint, whose text is then checked for
    // naming the key.
    control<QAbstractButton>(*dialog, "PicOp0OptionType_1")->click();
    ASSERT_TRUE(control(*dialog, "labCommChnlHelp_1")->isVisible());
    EXPECT_TRUE(control<QLabel>(*dialog, "labCommChnlHelp_1")->text().contains("(F1)"));
    QTest::keyClick(control(*dialog, "comboChannel2"), Qt::Key_F1);
    ASSERT_EQ(help.asked.size(), 1u);
    // The first page in monitoring mode leads to topic 6; the page with index 1 leads to topic 18
    // below.
    EXPECT_EQ(help.asked.back().topic, 6);
    control<QTabBar>(*dialog, "tbsOptions")->setCurrentIndex(1);
    // The key is sent to the OK button, which lies outside the pages, to show that the selected
    // page decides the topic and not the focused control.
    QTest::keyClick(control(*dialog, "cmdOK"), Qt::Key_F1);
    ASSERT_EQ(help.asked.size(), 2u);
    EXPECT_EQ(help.asked.back().topic, 18);
}

} // namespace
