#include "display/DisplayClock.h"

#include "comm/MdCommunication.h"

namespace {

// The time base's clock state when it could not be read.
constexpr int32_t clockUnread = 0;

} // namespace

QDateTime EngineDisplayClock::currentDateTime()
{
    MdCommunication &engine = MdCommunication::current();
    if (engine.communicationStopped() || engine.updateTimeBase(false) == clockUnread
        || !engine.currentDateTime.isValid())
        return QDateTime::currentDateTime();
    return engine.currentDateTime.addMSecs(engine.currentMilliseconds);
}
