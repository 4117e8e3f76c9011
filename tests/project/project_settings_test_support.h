#pragma once

#include "comm/MdCommunication.h"
#include "comm/modFTDISupport.h"
#include "platform/MessageBoxService.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/ProjectSettingsModel.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_user_settings.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace projectsettingstest {

// Counts the project-modified notices.
class CountingMainWindow final : public NullMainWindowServices
{
public:
    int enableSaveCalls = 0;
    void EnableSave() override { ++enableSaveCalls; }
};

// The project's settings, an engine of its own with its two channel objects, scripted message
// boxes and a main window that counts; restores the project state it changed.
class ProjectSettingsTest : public ::testing::Test
{
protected:
    ProjectSettingsTest() { communication.createChannelObjects(); }

    ~ProjectSettingsTest() override
    {
        modFTDISupport::tapAIndices.clear();
        modFTDISupport::tapBIndices.clear();
        modFTDISupport::wtpPortNumbers.clear();
        modFTDISupport::tapCount = modFTDISupport::wtpPortCount = 0;
    }

    QStringList takeMessages() { return messages.takeTexts(); }

    static void setProject(
        int32_t commType, const QString &channelA, const QString &channelB, int32_t speed = 9600)
    {
        ProgramSettings::commSettings.CommType = commType;
        ProgramSettings::commSettings.CommChannelA = channelA;
        ProgramSettings::commSettings.CommChannelB = channelB;
        ProgramSettings::commSettings.CommSpeed = speed;
    }

    // A source whose port list text the test sets and whose tap scan finds nothing new.
    ProjectSettingsPortLists::Sources sources()
    {
        return { [this] { return portListText; }, [] {} };
    }

    QString portListText;
    tess::test::ScopedUserSettings userSettings;
    FakeMessageBox messages;
    ScopedInstall<MessageBoxService> installedMessages { messages };
    MdCommunication communication;
    ScopedInstall<MdCommunication> installedCommunication { communication };
    CountingMainWindow mainWindow;
    ScopedInstall<MainWindowServices> installedMainWindow { mainWindow };
};

inline const QString illegalPort
    = QStringLiteral("Illegal communication port. Valid ports are COM1 to COM256.");
inline const QString illegalCom
    = QStringLiteral("Illegal settings for a local serial port (COM). Valid ports are COM1 to COM256.");
// A valid port with too few line parameters: the message names the parameters.
inline const QString illegalComParameters = QStringLiteral(
    "Illegal settings for a local serial port (COM) \"COM3:19200,EVEN,9\": the line parameters "
    "\"19200,EVEN,9\" need a baud rate, parity, data bits and stop bits, e.g. 9600,NONE,8,1.");

} // namespace projectsettingstest
