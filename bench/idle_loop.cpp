// The program's baseline cost: idle passes per second and processor time of a stopped program,
// with the idle wait switch (Tweaks ShowFrameErrors) off (1 ms sleep per pass) and on (15 ms
// wait handling events). Each case runs for 10 s of wall time on the real Qt event pump.
#include "bench/bench_main.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "project/settings/ProgramSettings.h"

#include <QCoreApplication>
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

void BM_StoppedProgramIdle(benchmark::State &state)
{
    ProgramSettings::showFrameErrors = state.range(0) != 0;
    QtEventPump pump;
    MdCommunication communication;
    MdMain main(pump, communication);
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
    ProgramSettings::showFrameErrors = false;
}

} // namespace

BENCHMARK(BM_StoppedProgramIdle)
    ->ArgName("waitSwitch")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    return tess::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
