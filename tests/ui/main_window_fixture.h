#pragma once

#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeFileDialog.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "platform/fakes/FakeMessageBox.h"
#include "tests/common/scoped_user_settings.h"
#include "ui/ProgramWindows.h"
#include "ui/frmMain.h"

#include <functional>
#include <gtest/gtest.h>

namespace uitest {

// Counts the passes of the real event pump and lets a test act after a number of them.
class CountingPump final : public EventPump
{
public:
    int passes = 0;
    std::function<void(int)> afterEvents;

    void processPending() override
    {
        m_pump.processPending();
        if (afterEvents)
            afterEvents(++passes);
    }
    void waitWithEvents(int32_t milliseconds) override { m_pump.waitWithEvents(milliseconds); }
    void sleep(int32_t milliseconds) override { m_pump.sleep(milliseconds); }

private:
    QtEventPump m_pump;
};

class MainWindow : public testing::Test
{
protected:
    // First, so that the settings outlive everything the case starts.
    tess::test::ScopedUserSettings settings;

    CountingPump pump;
    MdCommunication communication;
    ScopedInstall<MdCommunication> installedCommunication { communication };
    MdMain main { pump, communication };
    ScopedInstall<MdMain> installedMain { main };
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    FakeHelpViewer help;
    ScopedInstall<HelpViewer> installedHelp { help };
    FakeFileDialog fileDialogs;
    ScopedInstall<FileDialogService> installedFileDialogs { fileDialogs };
};

// A loaded main window with channel objects, as start-up leaves it.
class LoadedMainWindow : public MainWindow
{
protected:
    LoadedMainWindow()
    {
        communication.createChannelObjects();
        windows.loadMainWindow();
        window = windows.mainWindow();
    }

    ProgramWindows windows;
    frmMain *window = nullptr;
};

} // namespace uitest
