#pragma once

// The main of a benchmark executable that needs a Qt application object: the offscreen platform
// for one with widgets.

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace tess::bench {

template <class Application> int runBenchmarks(int argc, char **argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

template <class Application> int runOffscreenBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarks<Application>(argc, argv);
}

} // namespace tess::bench
