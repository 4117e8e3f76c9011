#include "comm/modPortEnumeration.h"

#include "comm/PortMapFile.h"
#include "platform/posix/PortMap.h"
#include "sequence/LeadingNumber.h"

#include <QFileInfo>
#include <QHash>

namespace modPortEnumeration {
namespace {

const QString lineEnd = QStringLiteral("\r\n");
const QString devFolder = QStringLiteral("/dev/");

QString portLine(int comNumber, const QString &name, const QString &description)
{
    return QStringLiteral("COM%1  (%2 - %3)").arg(comNumber).arg(name, description) + lineEnd;
}

QHash<QString, QString> descriptionsByName(const QList<SysfsTtyDevices::Device> &devices)
{
    QHash<QString, QString> descriptions;
    for (const SysfsTtyDevices::Device &device : devices)
        descriptions.insert(device.name, device.description);
    return descriptions;
}

// The device a path ends at, named as under /dev ("ttyUSB0", "pts/3"), or the full path when it
// is elsewhere; empty when nothing is there.
QString deviceNameOf(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.startsWith(devFolder) ? resolved.mid(devFolder.size()) : resolved;
}

// The present serial devices under their built-in COM numbers, unless the port map gives that
// number to another device.
QString serialDeviceLines(
    const QList<SysfsTtyDevices::Device> &devices, const std::map<int, std::string> &entries)
{
    QString text;
    for (const SysfsTtyDevices::Device &device : devices) {
        const int comNumber = PortMap::defaultComNumberOf(device.name.toStdString());
        if (comNumber > 0 && !entries.contains(comNumber))
            text += portLine(comNumber, device.name, device.description);
    }
    return text;
}

// The explicit entries of the port map whose device exists; the description is the device's
// own when sysfs knows it, else the path as configured.
QString portMapLines(const QList<SysfsTtyDevices::Device> &devices, const std::map<int, std::string> &entries)
{
    const QHash<QString, QString> descriptions = descriptionsByName(devices);
    QString text;
    for (const auto &[comNumber, path] : entries) {
        const QString configured = QString::fromStdString(path);
        const QString name = deviceNameOf(configured);
        if (!name.isEmpty())
            text += portLine(comNumber, name, descriptions.value(name, configured));
    }
    return text;
}

} // namespace

// The dialog polls this every few seconds: sysfs and the port map are read once for both parts.
QString listAllPorts(const QString &sysfsRoot)
{
    const QList<SysfsTtyDevices::Device> devices = SysfsTtyDevices::presentDevices(sysfsRoot);
    const std::map<int, std::string> entries = PortMapFile::explicitEntries();
    return serialDeviceLines(devices, entries) + portMapLines(devices, entries);
}

void buildComPortTable(const QString &text, ComPortTable &table)
{
    table = ComPortTable(comPortTableSize);
    const QStringList lines = text.split(lineEnd);
    for (QString line : lines) {
        line.replace(QStringLiteral("(Standard "), QStringLiteral("("));
        const qsizetype com = line.indexOf(QStringLiteral("COM"));
        if (com < 0)
            continue;
        const qsizetype numberStart = com + 3;
        const qsizetype blank = line.indexOf(QLatin1Char(' '), numberStart + 1);
        if (blank < 0)
            continue;
        const int64_t number = Common_Function::roundedLeadingMagnitude(
            QStringView(line).mid(numberStart, blank - numberStart).trimmed())
                                   .value_or(0);
        if (number >= 1 && number <= PortMap::highestComNumber)
            table[number] = line;
    }
}

} // namespace modPortEnumeration
