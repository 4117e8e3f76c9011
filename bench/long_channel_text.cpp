// Opening a project whose channel line holds 50 MB, as the command line and File > Open do: the
// file is read, the channel text refused and told in a box, and a bounded piece of it stored in
// the settings. Against it, the same project with a channel line of usual length.

#include "bench/bench_main.h"
#include "comm/MdCommunication.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/CommSettings.h"
#include "project/ProjectLifeCycle.h"
#include "project/ProjectLifeCycleServices.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/test_environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The program's settings routines that an open runs, without the main window.
class SettingsServices final : public DefaultProjectLifeCycleServices
{
public:
    void validateCommSettings() override { ProgramSettings::validateCommSettings(); }
    void saveCommSettings() override { ProgramSettings::saveCommSettings(); }
    void applyChannelSettings() override { MdCommunication::current().setupCommChannelObjects(); }
};

void openProjectWithChannelLine(benchmark::State &state, const QByteArray &channel)
{
    tess::test::isolateEnvironment();
    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("Long.ptp"));
    QFile file(project);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("the project file cannot be written");
        return;
    }
    file.write("VERSION\r\n8\r\nCOMMSETTINGS\r\n0\r\n" + channel
        + "\r\nCOM2\r\n9600\r\n2\r\n63\r\n4\r\n0\r\n0\r\nSEND\r\n0\r\nPing\r\n50\r\n0\r\n5\r\n");
    file.close();

    MdCommunication communication;
    const ScopedInstall<MdCommunication> installedCommunication(communication);
    communication.createChannelObjects();
    FakeMessageBox boxes;
    const ScopedInstall<MessageBoxService> installedBoxes(boxes);
    SettingsServices services;
    const ScopedInstall<ProjectLifeCycleServices> installedServices(services);
    modSequenceManagement::allocateSequenceLists();
    for (auto _ : state) {
        if (!ProgramSettings::openProject(project, false, false)) {
            state.SkipWithError("the project did not open");
            break;
        }
        boxes.shown.clear();
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}

void openProjectWith50MegabyteChannelLine(benchmark::State &state)
{
    openProjectWithChannelLine(state, "COM1:NONE" + QByteArray(50 << 20, 'A'));
}
BENCHMARK(openProjectWith50MegabyteChannelLine)->Unit(benchmark::kMillisecond);

void openProjectWithUsualChannelLine(benchmark::State &state)
{
    openProjectWithChannelLine(state, "COM3");
}
BENCHMARK(openProjectWithUsualChannelLine)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tess::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
