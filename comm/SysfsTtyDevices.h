#pragma once

#include <QList>
#include <QString>

// The serial devices the kernel has found, read from the tty class of sysfs.
namespace SysfsTtyDevices {

inline const QString defaultRoot = QStringLiteral("/sys/class/tty");

struct Device
{
    QString name; // the tty's name under /dev, e.g. "ttyUSB0"
    QString description; // the USB product, or the driver's name
};

// The ttys under root that have a real device behind them: a device link, and for a serial
// core port a UART type other than 0 (no UART at that address). Sorted by name.
QList<Device> presentDevices(const QString &root = defaultRoot);

} // namespace SysfsTtyDevices
