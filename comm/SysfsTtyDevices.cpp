/*
 * Lists serial ttys by walking one directory of sysfs. An entry must pass the hardware filter
 * before it is described by climbing from its device directory towards the USB device. Nothing is
 * cached, so each call reads the tree afresh.
 */
#include "comm/SysfsTtyDevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SysfsTtyDevices {
namespace {

// A USB serial tty sits a level or two below the USB device that names the product.
constexpr int descriptionSearchDepth = 4;

QString readAttribute(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Sysfs ends attribute values with a newline; untrimmed, the comparison with "0" in
    // hasHardware would fail.
    return QString::fromUtf8(file.read(256)).trimmed();
}

// A serial core port without a UART still has a device; its type attribute tells it apart.
bool hasHardware(const QDir &tty)
{
    const QString type = tty.filePath(QStringLiteral("type"));
    return !QFileInfo::exists(type) || readAttribute(type) != QLatin1String("0");
}

QString describe(const QDir &tty)
{
    // Resolving the link first makes cdUp climb the real device tree instead of returning to the
    // class directory.
    QDir device(QFileInfo(tty.filePath(QStringLiteral("device"))).canonicalFilePath());
    // Taken before the loop, because device moves to its parents there.
    const QString driver = QFileInfo(device.filePath(QStringLiteral("driver"))).canonicalFilePath();
    for (int level = 0; level < descriptionSearchDepth; ++level) {
        const QString product = readAttribute(device.filePath(QStringLiteral("product")));
        if (!product.isEmpty()) {
            const QString maker = readAttribute(device.filePath(QStringLiteral("manufacturer")));
            // Keeps the maker from appearing twice: "Acme" with either "Bridge" or "Acme Bridge"
            // gives "Acme Bridge".
            return maker.isEmpty() || product.startsWith(maker) ? product
                                                                : maker + QLatin1Char(' ') + product;
        }
        if (!device.cdUp())
            break;
    }
    return driver.isEmpty() ? QStringLiteral("serial port") : QFileInfo(driver).fileName();
}

} // namespace

QList<Device> presentDevices(const QString &root)
{
    QList<Device> devices;
    const QDir classDir(root);
    const QStringList names
        = classDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QDir tty(classDir.filePath(name));
        if (!QFileInfo::exists(tty.filePath(QStringLiteral("device"))) || !hasHardware(tty))
            continue;
        devices.append({ name, describe(tty) });
    }
    return devices;
}

} // namespace SysfsTtyDevices
