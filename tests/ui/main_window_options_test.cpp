// The options commands of the main window: each pending command opens its dialog on its tab
// (any other tab number on the first), and OK takes effect in the communication windows at once.

#include "display/CommWindows.h"
#include "platform/ColorPickerService.h"
#include "platform/fakes/FakeColorPicker.h"
#include "project/settings/ProgramSettings.h"
#include "tests/ui/main_window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <functional>

using namespace uitest;

namespace {

class MainWindowOptions : public LoadedMainWindow
{
protected:
    // Runs command through the dispatcher; as soon as the dialog runs modally, act is called
    // with it and the tab it shows. False when no dialog of that name came up.
    bool runWithDialog(
        const QString &command, const char *dialogName, const std::function<void(QDialog &, int)> &act)
    {
        // The dialog blocks idleProcessing() in its own event loop, so the timer has to be running
        // before the command is dispatched; it then fires inside that loop. If no dialog comes up,
        // idleProcessing() returns, the timer ends with this method and shown is still false.
        bool shown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog->objectName() != QLatin1String(dialogName))
                return;
            // Stopped before act runs, so that events handled during act cannot call it a second
            // time. act must close the dialog, or idleProcessing() does not return.
            poll.stop();
            shown = true;
            act(*dialog, dialog->findChild<QTabBar *>(QStringLiteral("tbsOptions"))->currentIndex());
        });
        poll.start(1);
        window->setPendingCommand(command);
        main.idleProcessing();
        return shown;
    }

    // Declared before installedColors, so the fake outlives its installation.
    FakeColorPicker colors;
    ScopedInstall<ColorPickerService> installedColors { colors };
};

} // namespace

TEST_F(MainWindowOptions, commandsOpenTheirDialogOnTheirTab)
{
    const std::tuple<const char *, const char *, int> commands[] = {
        { "Options", "frmOptions", 0 },
        { "Options2", "frmOptions", 1 },
        { "ExpOptions", "frmExpertOptions", 0 },
        { "ExpOptions2", "frmExpertOptions", 1 },
    };
    for (const auto &[command, dialogName, tab] : commands) {
        // No tab has index -1, so a dialog that did not come up cannot match the expected tab.
        int shownOnTab = -1;
        EXPECT_TRUE(runWithDialog(QLatin1String(command), dialogName, [&](QDialog &dialog, int shownTab) {
            shownOnTab = shownTab;
            dialog.reject();
        })) << command;
        EXPECT_EQ(shownOnTab, tab) << command;
    }
}

TEST_F(MainWindowOptions, aTabNumberBeyondTheTabsOpensTheFirst)
{
    // showOptions() counts tabs from 1 and QTabBar from 0, so 4 gives index 3. Both 0 and 9 name
    // no tab and give index 0.
    for (const auto &[tabIndex, expected] : { std::pair { 9, 0 }, { 0, 0 }, { 4, 3 } }) {
        int shownOnTab = -1;
        // Queued before showOptions() blocks, and run by the dialog's own event loop. The ASSERT
        // leaves only this lambda, not the test.
        QTimer::singleShot(0, window, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shownOnTab = dialog->findChild<QTabBar *>(QStringLiteral("tbsOptions"))->currentIndex();
            dialog->reject();
        });
        window->showOptions(tabIndex);
        EXPECT_EQ(shownOnTab, expected) << tabIndex;
    }
}

TEST_F(MainWindowOptions, okTakesEffectInTheCommunicationWindowsAtOnce)
{
    // The picker's answer is scripted before the dialog opens, as the click on the colour box asks
    // for it at once.
    colors.script.push_back(0x0000C0); // dark red
    EXPECT_TRUE(runWithDialog(QStringLiteral("Options"), "frmOptions", [](QDialog &dialog, int) {
        QWidget *box = dialog.findChild<QWidget *>(QStringLiteral("PicOp1PicDispBackColor"));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), box->mapToGlobal(QPointF(1, 1)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
        // OK both applies the colour and ends the modal loop, which lets runWithDialog() return.
        dialog.findChild<QAbstractButton *>(QStringLiteral("cmdOK"))->click();
    }));

    // The setting keeps red in the lowest byte: 0x0000C0 is red 192 with no green or blue, the
    // same colour as QColor(192, 0, 0) below.
    EXPECT_EQ(ProgramSettings::commWindowBackColor, 0x0000C0);
    for (int representation = 0; representation < 4; ++representation)
        EXPECT_EQ(
            window->commWindows().rtfWin(representation)->palette().color(QPalette::Base), QColor(192, 0, 0))
            << representation;
}
