#pragma once

#include "comm/MdCommunication.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"
#include "tests/comm/fake_external_driver.h"
#include "tests/comm/fake_time_base.h"
#include "tests/comm/recording_display.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/scoped_user_settings.h"

#include <gtest/gtest.h>

namespace tess::test {

// Counts what the engine asks of the main window.
class RecordingMainWindow final : public NullMainWindowServices
{
public:
    int refreshes = 0;
    int repeatResets = 0;
    int findDialogCloses = 0;
    int clickLabelRefreshes = 0;

    void setMainScreenDisplayStatus() override { ++refreshes; }
    void setAdditionalClickLabels() override { ++clickLabelRefreshes; }
    void resetRepeatSend() override { ++repeatResets; }
    void closeFindDialog() override { ++findDialogCloses; }
};

// An engine of its own with both channel objects, the user settings at their defaults, and
// recording fakes for the boxes, the display, the main window and the clock (whose waits take no
// time). The library binding is reset on both ends; a case that starts communication loads it.
// The script of a fake outside driver outlives the engine, which may hold such a driver. Engine
// is MdCommunication or a class derived from it that scripts one of its parts.
template <class Engine> class EngineTestWith : public testing::Test
{
protected:
    EngineTestWith()
    {
        communication.createChannelObjects();
        communication.initSendQueue();
    }

    // Hands the project's settings texts to the channel objects, as the main window does.
    void configure() { communication.setupCommChannelObjects(); }

    // Configures and starts communication; a refused start fails the case with its box's text.
    void start()
    {
        configure();
        communication.startCommunication();
        ASSERT_FALSE(communication.communicationStopped())
            << (boxes.shown.empty() ? std::string() : boxes.shown[0].text.toStdString());
    }

    // First, so that it outlives the channels, which close through it.
    ScopedCoreLibrary coreLibrary;
    ScopedUserSettings userSettings;
    CommSettingsRecord &settings = ProgramSettings::commSettings;
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    RecordingDisplay display;
    ScopedInstall<CommDisplay> installedDisplay { display };
    RecordingMainWindow window;
    ScopedInstall<MainWindowServices> installedWindow { window };
    FakeTimeBase clock;
    ScopedInstall<TimeBase> installedClock { clock };
    DriverScript script;
    Engine communication;
    ScopedInstall<MdCommunication> installedCommunication { communication };
};

using EngineTest = EngineTestWith<MdCommunication>;

} // namespace tess::test
