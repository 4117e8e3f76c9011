/*
 * Starts an external update tool, waits for it and judges the outcome from two facts alone: the
 * launcher's result and the measured run time. The tool's path comes from a setting with a default
 * in the program's folder, and the time comes from a clock passed in by the caller. Both meet in
 * updateFirmware, which shows the error box itself before it returns false.
 */
#include "project/FirmwareUpdate.h"

#include "platform/HelpTopics.h"
#include "platform/MessageBoxService.h"
#include "platform/ProcessLauncher.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/PathHelpers.h"

#include <QCoreApplication>
#include <chrono>

namespace FirmwareUpdate {

namespace {

constexpr int32_t devicesHelpTopic = HelpTopics::expertOptions;

void reportFailure(const QString &tool)
{
    MessageBoxRequest box;
    box.text = QStringLiteral("External update tool \r\n") + tool
        + QStringLiteral("\r\nnot successful (or did not complete within 10 minutes).");
    box.icon = MsgBoxIcon::critical;
    box.title = QStringLiteral("Expert Options: Tap Kestro / Lumo Update");
    box.helpTopic = devicesHelpTopic;
    MessageBoxService::current().show(box);
}

} // namespace

Clock steadyClock()
{
    // The steady clock's starting point is arbitrary, so only the difference between two readings
    // means anything.
    return [] {
        return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
                           .count());
    };
}

QString toolPath()
{
    return ProgramSettings::getSettingValue(QStringLiteral("Expert"), QStringLiteral("FirmwareUpdateTool"),
        Common_Function::appPathWithSlash() + QStringLiteral("WendelTap_V26"));
}

bool updateFirmware(const QString &tool, const Clock &clock, int32_t limitMs)
{
    ProcessRequest request;
    request.program = tool;
    request.workingDirectory = QCoreApplication::applicationDirPath();
    request.timeoutMs = limitMs;
    request.processEvents = true;
    const int64_t start = clock();
    const int32_t result = ProcessLauncher::current().startAndWait(request);
    const int64_t elapsed = clock() - start;
    // Both conditions are needed: a tool that finishes after 1500 ms counts as failed, while one
    // that runs exactly 2000 ms passes.
    const bool succeeded = result == ProcessLauncher::finished && elapsed >= minimumRunMs;
    if (!succeeded)
        reportFailure(tool);
    return succeeded;
}

} // namespace FirmwareUpdate
