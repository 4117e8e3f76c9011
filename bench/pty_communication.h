#pragma once

// What the benchmarks of the communication as a peer sees it share: the program's idle loop
// (MdMain on the real Qt event pump) running a Send/Receive communication on a pseudo-terminal
// COM port of the built libcorvalib.so, and the percentiles they report.

#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "project/settings/ProgramSettings.h"
#include "tests/common/pty_peer.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace tess::bench {

inline double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * double(values.size() - 1) + 0.5);
    return values[at];
}

// COM5 is the slave of line; the communication is installed as the current one for its
// lifetime. The core library must be loaded first. The sequence lists are the caller's.
class PtyCommunication
{
public:
    PtyCommunication()
    {
        tess::test::writePortMap({ "COM5=" + line.slavePath() });
        ProgramSettings::commSettings.CommType = 0;
        ProgramSettings::commSettings.CommChannelA = QStringLiteral("COM5");
        MdCommunication::install(&communication);
        communication.createChannelObjects();
        communication.initSendQueue();
        communication.setupCommChannelObjects();
    }
    PtyCommunication(const PtyCommunication &) = delete;
    PtyCommunication &operator=(const PtyCommunication &) = delete;
    ~PtyCommunication() { MdCommunication::install(nullptr); }

    tess::test::PtyPeer line;
    QtEventPump pump;
    MdCommunication communication;
    MdMain main { pump, communication };
};

} // namespace tess::bench
