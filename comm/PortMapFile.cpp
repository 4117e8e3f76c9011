/*
 * Tells which device a COM number stands for, and words the reason when the port map is there but
 * was not read. Each public call reads the map afresh, so a repaired or removed map counts from
 * the next call on. Only explicitEntries shows a message itself and remembers having done so; the
 * other two return text to their caller.
 */
#include "comm/PortMapFile.h"

#include "platform/MessageBoxService.h"
#include "platform/QuotedExcerpt.h"
#include "platform/posix/PortMap.h"

namespace PortMapFile {
namespace {

// Why the map's entries are unknown; empty when they are known or there are none.
QString whyUnread(const PortMap::MapFile &map)
{
    const QString path = QString::fromStdString(PortMap::configFilePath());
    switch (map.state) {
    case PortMap::MapFile::State::notRegular:
        return QStringLiteral("The port map %1 is not a regular file and is not read.").arg(path);
    case PortMap::MapFile::State::unreadable:
        return QStringLiteral("The port map %1 cannot be read.").arg(path);
    case PortMap::MapFile::State::missing:
    case PortMap::MapFile::State::read:
        break;
    }
    return QString();
}

// Takes a map already read, so that deviceText words the same reading it has just tested.
QString unreadText(const PortMap::MapFile &map, int comNumber)
{
    if (!map.unread())
        return QString();
    return whyUnread(map)
        + QStringLiteral(" It may name another device for COM%1, so no COM port is opened until the port "
                         "map can be read or is removed.")
              .arg(comNumber);
}

} // namespace

std::map<int, std::string> explicitEntries()
{
    static bool told = false;
    PortMap::MapFile map = PortMap::readMapFile();
    if (map.unread() && !told) {
        MessageBoxRequest box;
        box.text = whyUnread(map)
            + QStringLiteral(" The COM ports listed are those of the devices found; none of them opens until "
                             "the port map can be read or is removed.");
        box.icon = MsgBoxIcon::exclamation;
        MessageBoxService::current().show(box);
    }
    // Follows the latest reading: unread, unread, read, unread shows the box at the first and the
    // fourth call.
    told = map.unread();
    return std::move(map.entries);
}

QString unreadText(int comNumber)
{
    return unreadText(PortMap::readMapFile(), comNumber);
}

QString deviceText(int comNumber)
{
    const PortMap::MapFile map = PortMap::readMapFile();
    // Must come before the lookup, since the entries of an unread map are unknown and the device
    // found could be the wrong one.
    if (map.unread())
        return unreadText(map, comNumber);
    const std::string path = PortMap::devicePath(map.entries, comNumber);
    if (path.empty())
        return QStringLiteral("COM%1 stands for no device: a line COM%1=/dev/... in %2 names one.")
            .arg(comNumber)
            .arg(QString::fromStdString(PortMap::configFilePath()));
    // The path is filled in last, so a percent sign in it is not taken for a placeholder.
    return QStringLiteral("COM%1 is the device file %2.")
        .arg(comNumber)
        .arg(QuotedExcerpt::of(QString::fromStdString(path)));
}

} // namespace PortMapFile
