// The program's baseline cost: idle passes per second and processor time of a stopped program,
// with the idle wait switch (Tweaks ShowFrameErrors) off (1 ms sleep per pass) and on (15 ms
// wait handling events). Each case runs for 10 s of wall time on the real Qt event pump: the
// engine alone, and the whole program with its main window (offscreen), whose pass also
// refreshes the indicators and the communication windows and reads the local time for them.
#include "bench/bench_main.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "comm/TimeBase.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/settings/ProgramSettings.h"
#include "tests/common/scoped_user_settings.h"
#include "tests/common/test_environment.h"
#include "ui/ProgramWindows.h"

#include <QApplication>
#include <QTime>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace {

double processSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void measureIdlePasses(benchmark::State &state, MdMain &main)
{
    const auto wallLimit = std::chrono::seconds(10);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processSeconds();
        int64_t passes = 0;
        while (std::chrono::steady_clock::now() - start < wallLimit) {
            main.idleProcessing();
            ++passes;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = processSeconds() - cpuStart;
        state.counters["passes_per_s"] = double(passes) / wall;
        state.counters["cpu_s_per_10s"] = cpu * 10.0 / wall;
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
    }
}

void BM_StoppedProgramIdle(benchmark::State &state)
{
    ProgramSettings::showFrameErrors = state.range(0) != 0;
    QtEventPump pump;
    MdCommunication communication;
    MdMain main(pump, communication);
    measureIdlePasses(state, main);
    ProgramSettings::showFrameErrors = false;
}

void BM_StoppedProgramWithWindowIdle(benchmark::State &state)
{
    tess::test::isolateEnvironment();
    const tess::test::ScopedUserSettings settings;
    FakeMessageBox boxes;
    const ScopedInstall<MessageBoxService> installedBoxes { boxes };
    ProgramSettings::showFrameErrors = state.range(0) != 0;
    MdCommunication &communication = MdCommunication::current();
    QtEventPump pump;
    MdMain main(pump, communication);
    const ScopedInstall<MdMain> installedMain { main };
    communication.createChannelObjects();
    ProgramWindows windows;
    windows.loadMainWindow();
    measureIdlePasses(state, main);
    windows.unloadMainWindow();
    communication.releaseChannelObjects();
    ProgramSettings::showFrameErrors = false;
}

// One reading of the local time of day, as the pass takes it several times: the engine's time
// base, against Qt's local time for comparison (which reads the system's time zone each time).
void BM_LocalTimeOfDay(benchmark::State &state)
{
    const bool qtLocalTime = state.range(0) != 0;
    double sum = 0;
    for (auto _ : state) {
        sum += qtLocalTime ? QTime::currentTime().msecsSinceStartOfDay() / 1000.0
                           : TimeBase::current().secondsOfDay();
    }
    benchmark::DoNotOptimize(sum);
}

} // namespace

BENCHMARK(BM_LocalTimeOfDay)->ArgName("qtLocalTime")->Arg(0)->Arg(1);
BENCHMARK(BM_StoppedProgramIdle)
    ->ArgName("waitSwitch")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_StoppedProgramWithWindowIdle)
    ->ArgName("waitSwitch")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    return tess::bench::runOffscreenBenchmarks<QApplication>(argc, argv);
}
