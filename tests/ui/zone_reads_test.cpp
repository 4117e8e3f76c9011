// The idle pass reads the local time several times per pass (the indicators, the display's load
// monitor, the receive loop's clock, the periodic sends); the system's time zone must be read only
// now and then, not at each reading. tzset is where the C library reads the zone again (from
// /etc/localtime when TZ is not set), and every local-time conversion of Qt runs it, so this
// executable stands in for it and counts the calls.

#include "comm/SendMode.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/pty_peer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/frmWelcome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <dlfcn.h>

namespace {

std::atomic<int> zoneReads { 0 };

} // namespace

extern "C" void tzset() noexcept
{
    using Tzset = void (*)();
    static const auto systemTzset = reinterpret_cast<Tzset>(dlsym(RTLD_NEXT, "tzset"));
    ++zoneReads;
    systemTzset();
}

namespace {

constexpr int passes = 300;

class ZoneReads : public uitest::LoadedMainWindow
{
protected:
    ZoneReads() { modSequenceManagement::allocateSequenceLists(); }
    ~ZoneReads() override { communication.stopCommunication(); }

    // The zone reads of a number of idle passes, after one pass that lets what is due settle.
    int readsOverPasses()
    {
        main.idleProcessing();
        zoneReads = 0;
        for (int pass = 0; pass < passes; ++pass)
            main.idleProcessing();
        return zoneReads;
    }
};

TEST_F(ZoneReads, aStoppedProgramReadsTheZoneOnlyNowAndThen)
{
    ASSERT_TRUE(communication.communicationStopped());
    EXPECT_LT(readsOverPasses(), passes / 10);
}

// Running, with a periodic send whose interval every pass checks.
TEST_F(ZoneReads, aRunningProgramReadsTheZoneOnlyNowAndThen)
{
    tess::test::ScopedCoreLibrary coreLibrary;
    tess::test::PtyPeer com1;
    tess::test::writePortMap({ "COM1=" + com1.slavePath() });
    ASSERT_TRUE(ProgramSettings::openProject(
        frmWelcome::samplesFolder() + QStringLiteral("PingPong.ptp"), true, false));
    communication.startCommunication();
    ASSERT_FALSE(communication.communicationStopped());
    communication.sendSequenceByIndex(0, SendMode::StartRepeat);
    EXPECT_LT(readsOverPasses(), passes / 10);
}

} // namespace
