/*
 * Creates the driver through a replaceable factory: setFactory() stores it, create() calls it, and
 * while it is empty create() returns nullptr.
 */
#include "comm/ExternalCommDriver.h"

#include "project/settings/ProgramSettings.h"

namespace {

// As a local static the factory is constructed on first use, so even another static initialiser
// can set it.
ExternalCommDriver::Factory &installedFactory()
{
    static ExternalCommDriver::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<ExternalCommDriver> ExternalCommDriver::create()
{
    const Factory &factory = installedFactory();
    // The driver is a Windows COM server; nothing here can start it.
    return factory ? factory() : nullptr;
}

void ExternalCommDriver::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

QString externalDriverAccessCode()
{
    return ProgramSettings::getSettingValue(QStringLiteral("Expert"),
        QStringLiteral("ExternalDriverAccessCode"), QStringLiteral(TESSALINE_EXTERNAL_DRIVER_ACCESS_CODE));
}
