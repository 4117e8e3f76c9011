#pragma once

#include "comm/CommChannel.h"
#include "corvalib/corvalib.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A channel of the outside high-priority driver: the channel members, an access check and a
// transmit of a whole element array ended by -1.
class ExternalCommChannel : public CommChannel
{
public:
    // 0 when the driver accepts the access code.
    virtual int32_t authorize(const QString &accessCode) = 0;
    // Sends the elements of words up to the end marker -1, which is its last element; true
    // when they were accepted.
    virtual bool transmitWords(std::span<const SequenceElement> words) = 0;
};

// The outside high-priority driver: a process of its own that carries both channels, the receive
// queue and the time base while communication runs with the expert option "high priority mode".
// No such driver exists on this platform: create() gives none, and the engine takes its "could
// not start" path. Tests install a factory of their own to drive the engine's side of it. GUI
// thread only.
class ExternalCommDriver
{
public:
    using Factory = std::function<std::unique_ptr<ExternalCommDriver>()>;

    virtual ~ExternalCommDriver() = default;

    // 0 when the driver accepts the access code.
    virtual int32_t authorize(const QString &accessCode) = 0;
    // The first call gives channel 1, the second channel 2; false (channel untouched) when the
    // driver has none to give.
    virtual bool getChannel(std::unique_ptr<ExternalCommChannel> &channel) = 0;
    // 3 while communication runs, 0 at its stop.
    virtual void setPriorityLevel(int32_t level) = 0;
    // 0 empty, 1 not empty, 2 overflow.
    virtual int32_t rxQueueStatus() = 0;
    virtual void rxQueueErase() = 0;
    // Replaces words with the oldest receive record (queue number, date, time, status, n data
    // words and -1) and returns n; -1 when the queue is empty. The caller checks n against what
    // words holds.
    virtual int32_t rxQueueRead(std::vector<int16_t> &words) = 0;
    // Fills time with the local time (keepCached: the last reading) and returns the clock state.
    virtual int32_t getHiresTime(CorvalibSystemTime &time, bool keepCached) = 0;

    // A new driver object, or nullptr when there is none to start.
    static std::unique_ptr<ExternalCommDriver> create();
    // An empty factory restores the platform's: no driver.
    static void setFactory(Factory factory);
};

// The code the driver and its channels are authorised with: the setting "ExternalDriverAccessCode"
// of section "Expert", by default the build's value. Only ever passed to authorize; never logged,
// shown or written.
QString externalDriverAccessCode();
