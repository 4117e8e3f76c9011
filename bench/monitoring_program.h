#pragma once

// The whole program Monitoring two lines, as the benchmarks that measure it run it: start-up's
// state with the receive sequences the benchmark loads, all four windows rendered, logging
// running, and line 1 (COM5) and line 2 (COM16) started.

#include "comm/CommDisplay.h"
#include "comm/MdCommunication.h"
#include "display/CommWindows.h"
#include "display/LogFiles.h"
#include "display/MdLogFileSettings.h"
#include "display/StartLogging.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/settings/ProgramSettings.h"
#include "tests/common/pty_peer.h"
#include "tests/common/scoped_user_settings.h"
#include "ui/ProgramWindows.h"
#include "ui/frmMain.h"

#include <QTemporaryDir>
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace tess::bench {

// The two lines a Monitoring benchmark streams through: each pair's far end stays with the bench.
struct Lines
{
    tess::test::PtyPeer line1;
    tess::test::PtyPeer line2;
};

struct MonitoringSetup
{
    std::function<void()> loadReceiveSequences;
    std::array<bool, 4> logged {}; // ASCII, HEX, Decimal, Binary
    int16_t logFormat = 0;
    QString logName;
    // Stands between the engine and the program's display (to count what it shows); none leaves
    // the program's own.
    std::function<std::unique_ptr<CommDisplay>(CommDisplay &)> wrapDisplay;
};

// failure is empty when everything started.
struct MonitoringProgram
{
    tess::test::ScopedUserSettings userSettings;
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    QTemporaryDir logFolder;
    ProgramWindows windows;
    MdCommunication &communication = MdCommunication::current();
    std::unique_ptr<CommDisplay> display;
    std::string failure;

    MonitoringProgram(tess::test::PtyPeer &line1, tess::test::PtyPeer &line2, const MonitoringSetup &setup)
    {
        tess::test::writePortMap({ "COM5=" + line1.slavePath(), "COM16=" + line2.slavePath() });
        setup.loadReceiveSequences();
        communication.createChannelObjects();
        windows.loadMainWindow();
        // After the load, which reads the user's settings.
        CommSettingsRecord &settings = ProgramSettings::commSettings;
        settings.CommType = 1;
        settings.CommChannelA = QStringLiteral("COM5");
        settings.CommChannelB = QStringLiteral("COM16");
        communication.setupCommChannelObjects();
        ProgramSettings::commWindowModeEnabled = { true, true, true, true };
        windows.mainWindow()->commWindows().updateAfterOptionsChanged();
        if (setup.wrapDisplay) {
            display = setup.wrapDisplay(CommDisplay::current());
            CommDisplay::install(display.get());
        }
        if (!startLogging(setup)) {
            failure = "logging did not start";
            return;
        }
        communication.startCommunication();
        if (communication.communicationStopped())
            failure = "communication did not start: "
                + (boxes.shown.empty() ? std::string() : boxes.shown[0].text.toStdString());
    }

    ~MonitoringProgram()
    {
        communication.stopCommunication();
        LogFiles::current().stopLogging(true);
        if (display)
            CommDisplay::install(nullptr);
        windows.unloadMainWindow();
    }

private:
    bool startLogging(const MonitoringSetup &setup)
    {
        MdLogFile::logAscii = setup.logged[0];
        MdLogFile::logHex = setup.logged[1];
        MdLogFile::logDecimal = setup.logged[2];
        MdLogFile::logBinary = setup.logged[3];
        MdLogFile::logFormat = setup.logFormat;
        MdLogFile::logAppendMode = false;
        MdLogFile::commWindowDisabled = false;
        MdLogFile::logBaseFilePath = logFolder.filePath(setup.logName);
        return MdLogFile::startLogging([] { return true; });
    }
};

} // namespace tess::bench
