// A process that ends, or unloads the library, while workers still run: each case runs in a
// child process of its own, which must end cleanly (any sanitizer report or crash fails it).

#include "tests/common/pipe_server.h"
#include "tests/common/pty_peer.h"
#include "tests/common/waiting.h"
#include "tests/corvalib/ftdi/sim_tap_library.h"
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace {

using tess::test::waitUntil;

constexpr int32_t com5 = 4;
constexpr int32_t programPriority = 14;

// Held by pointers the process never frees: the library stays loaded up to exit, as in a
// program that ends with its ports open.
tess::test::SimTapLibrary *tapLibrary = nullptr;
tess::test::CorvalibLibrary *serialLibrary = nullptr;
tess::test::PtyPeer *serialPeer = nullptr;
tess::test::PipeServer *pipeServer = nullptr;

// Fails the child with a code of its own, so that the parent can tell which step went wrong.
void require(bool condition, int code)
{
    if (!condition)
        std::_Exit(code);
}

void startEveryKindOfWorker()
{
    tapLibrary = new tess::test::SimTapLibrary();
    simFtReset();
    const int tap = simFtAddDevice("Dual RS232 A", "FT01A");
    const int accessory = simFtAddAccessory("FT245R USB FIFO", "KT000001");
    require(tapLibrary->initFtdiMonitor(tap, 1, programPriority, 9600, 0, 0, 8, 0) == 0, 10);
    require(tapLibrary->initKestroMonitor(accessory, 2, 3, programPriority, 9600, 0, 0, 8, 0, 0, 0) == 0, 11);
    require(waitUntil([&] { return sim::deviceState(accessory).acquiring == 1; }), 12);

    serialPeer = new tess::test::PtyPeer();
    tess::test::writePortMap({ "COM5=" + serialPeer->slavePath() });
    serialLibrary = new tess::test::CorvalibLibrary();
    require(
        CORVALIB_REQUIRED(*serialLibrary, SioResetExt)(com5, 4096, 4096, 115200, 0, 0, 8, 63, 0) == 0, 13);
    require(CORVALIB_REQUIRED(*serialLibrary, libInitQueueing)(com5, 4, 0, programPriority, 1) == 0, 14);

    pipeServer = new tess::test::PipeServer("AtExit");
    auto initPipe = CORVALIB_REQUIRED(*serialLibrary, libInitPipeClient);
    require(initPipe("AtExit", 5, 0, programPriority) == 0, 15);
    require(pipeServer->accept(), 16);
    // Traffic on every side while the process ends.
    serialPeer->write("busy line");
    pipeServer->send("busy pipe");
}

TEST(WorkersAtExit, AProcessThatExitsWithPortsOpenEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            startEveryKindOfWorker();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A worker stuck in a device call past its stop limit is left running; the library it runs in,
// with its queues and the D2XX binding, must stay until it returns.
TEST(WorkersAtExit, UnloadingWhileAnAbandonedWorkerIsStuckKeepsTheLibraryForIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto library = std::make_unique<tess::test::SimTapLibrary>();
            simFtReset();
            const int tap = simFtAddDevice("Dual RS232 A", "FT01A");
            require(library->initFtdiMonitor(tap, 1, programPriority, 9600, 0, 0, 8, 0) == 0, 10);
            require(waitUntil([&] { return sim::deviceState(tap).eventMask == 7; }), 11);
            simFtHoldStatus(tap, 1);
            require(waitUntil([&] { return simFtHeldCalls(tap) == 1; }), 12);
            require(library->closeFtdiMonitor(1) == 1, 13);

            library.reset();
            simFtHoldStatus(tap, 0);
            // The worker returns from its call, sees its stop and closes the device.
            require(waitUntil([&] { return sim::deviceState(tap).open == 0; }), 14);
            const std::string path = tess::test::binaryDir() + "/libcorvalib.so";
            require(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD) != nullptr, 15);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
