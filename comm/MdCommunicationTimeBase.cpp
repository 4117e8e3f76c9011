// The engine's time base: the last clock reading as date, time and milliseconds of the day, and
// elapsed times across midnight.
#include "comm/MdCommunication.h"

#include "binding/modDLLSupport.h"
#include "comm/LocalDateTime.h"
#include "comm/TimeBase.h"

namespace {

constexpr int32_t msPerDay = 86400000;
// A difference below this means midnight passed; a slightly earlier reading is no day.
constexpr int32_t midnightThreshold = -1000;

} // namespace

int32_t MdCommunication::updateTimeBase(bool keepCached)
{
    CorvalibSystemTime &reading = modDLLSupport::hiresTimeStamp;
    int32_t state = -1;
    if (externalDriverAttached) {
        state = externalDriver->getHiresTime(externalDriverTime, keepCached);
        reading = externalDriverTime;
    } else if (!keepCached) {
        state = TimeBase::current().readHiresTime(reading);
    }
    const QDate date(reading.year, reading.month, reading.day);
    const QTime time(reading.hour, reading.minute, reading.second);
    if (date.isValid() && time.isValid())
        setLocalDateTime(currentDateTime, date, time);
    currentMilliseconds = reading.milliseconds;
    msOfDay = reading.milliseconds + reading.second * 1000 + reading.minute * 60000 + reading.hour * 3600000;
    return state;
}

int32_t MdCommunication::nowMsOfDay()
{
    updateTimeBase(false);
    return msOfDay;
}

int32_t MdCommunication::elapsedMs(int32_t start, bool noRefresh)
{
    if (!noRefresh)
        updateTimeBase(false);
    int32_t difference = msOfDay - start;
    if (difference < midnightThreshold)
        difference += msPerDay;
    return difference;
}
