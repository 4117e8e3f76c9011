/*
 * Holds the engine's module state behind current() and manages its parts. Channel objects are
 * created first, then given their settings by setupCommChannelObjects(), and released at the end;
 * the setup skips an object that does not exist. The monitoring queries read the project's
 * settings afresh at each call.
 */
#include "comm/MdCommunication.h"

#include "project/settings/ProgramSettings.h"

namespace {

MdCommunication *installedCommunication = nullptr;

} // namespace

MdCommunication::MdCommunication() = default;
MdCommunication::~MdCommunication() = default;

MdCommunication &MdCommunication::current()
{
    static MdCommunication defaultCommunication;
    // Chosen anew at each call, so install() takes effect at once, but a reference taken earlier
    // still names the previous object.
    return installedCommunication ? *installedCommunication : defaultCommunication;
}

void MdCommunication::install(MdCommunication *communication)
{
    installedCommunication = communication;
}

void MdCommunication::initCommState()
{
    commStopped = 1;
    snapshotArmed = false;
    snapshotTriggered = false;
    keyboardConsoleOn = false;
    keyboardConsoleSaved = false;
    userControlMode = 1;
}

void MdCommunication::initSendQueue()
{
    sendQueue.init(sendQueueSize);
}

void MdCommunication::createChannelObjects(const SocketChannelEnvironment &environment)
{
    // Replacing an object destroys the one before it, so pointers got earlier from channel1() or
    // channel2() become invalid.
    m_channel1 = std::make_unique<ClCommChannel>();
    m_channel2 = std::make_unique<ClCommChannel>();
    m_channel1->setSocketEnvironment(environment);
    m_channel2->setSocketEnvironment(environment);
}

void MdCommunication::releaseChannelObjects()
{
    m_channel1.reset();
    m_channel2.reset();
}

void MdCommunication::setupCommChannelObjects()
{
    if (m_channel1)
        m_channel1->setChannelSettings(channelSettingsString(0));
    if (m_channel2)
        m_channel2->setChannelSettings(channelSettingsString(1));
}

bool MdCommunication::monitoringMode()
{
    return ProgramSettings::commSettings.CommType == 1;
}

bool MdCommunication::isKestroTapMonitoring() const
{
    return monitoringMode() && m_channel1 && m_channel1->channelType() == ChannelType::Wtp;
}

bool MdCommunication::kestroFirmwareUpdateAvailable(const QString &reportedVersion)
{
    const QString version = reportedVersion.trimmed();
    if (version.isEmpty())
        return false;
    const std::optional<double> number = ProgramSettings::settingNumber(version);
    // An empty report offers no update, while a text that is no number does: it counts as 0, and 0
    // is below 26. "26" itself gives false.
    return number.value_or(0.0) < currentKestroFirmware;
}
