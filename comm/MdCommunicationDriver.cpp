// Attaching the outside high-priority driver for a run and releasing it at its end.
#include "comm/MdCommunication.h"

namespace {

// Takes the driver's next channel and authorises it; false when the driver gives none or the
// channel refuses the code.
bool takeAuthorisedChannel(
    ExternalCommDriver &driver, std::unique_ptr<ExternalCommChannel> &channel, const QString &accessCode)
{
    // A channel that refuses the code would run unchecked, so it fails the attach as a driver
    // that refuses it does.
    return driver.getChannel(channel) && channel && channel->authorize(accessCode) == 0;
}

} // namespace

bool MdCommunication::attachExternalDriver()
{
    bool attached = false;
    try {
        externalDriver = ExternalCommDriver::create();
        if (externalDriver) {
            const QString accessCode = externalDriverAccessCode();
            attached = externalDriver->authorize(accessCode) == 0
                && takeAuthorisedChannel(*externalDriver, externalChannel1, accessCode)
                && takeAuthorisedChannel(*externalDriver, externalChannel2, accessCode);
        }
    } catch (...) {
        attached = false;
    }
    if (!attached) {
        detachExternalDriver();
        return false;
    }
    externalDriverAttached = true;
    return true;
}

void MdCommunication::detachExternalDriver()
{
    externalDriverAttached = false;
    // The channels belong to the driver's process; they go before it.
    externalChannel1.reset();
    externalChannel2.reset();
    externalDriver.reset();
}
