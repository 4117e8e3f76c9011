#include "comm/PortMapFile.h"

#include "platform/MessageBoxService.h"
#include "platform/QuotedExcerpt.h"
#include "platform/posix/PortMap.h"

namespace PortMapFile {
namespace {

QString mapPath()
{
    return QString::fromStdString(PortMap::configFilePath());
}

// Why the map's entries count for nothing; empty when they count or there are none.
QString unreadText(PortMap::MapFile::State state)
{
    switch (state) {
    case PortMap::MapFile::State::notRegular:
        return QStringLiteral("The port map %1 is not a regular file and is not read.").arg(mapPath());
    case PortMap::MapFile::State::unreadable:
        return QStringLiteral("The port map %1 cannot be read.").arg(mapPath());
    case PortMap::MapFile::State::missing:
    case PortMap::MapFile::State::read:
        break;
    }
    return QString();
}

} // namespace

std::map<int, std::string> explicitEntries()
{
    static bool told = false;
    PortMap::MapFile map = PortMap::readMapFile();
    const bool unusable = map.state == PortMap::MapFile::State::notRegular;
    if (unusable && !told) {
        MessageBoxRequest box;
        box.text = unreadText(map.state) + QStringLiteral(" The COM ports are those of the devices found.");
        box.icon = MsgBoxIcon::exclamation;
        MessageBoxService::current().show(box);
    }
    told = unusable;
    return std::move(map.entries);
}

QString deviceText(int comNumber)
{
    const PortMap::MapFile map = PortMap::readMapFile();
    const std::string path = PortMap::devicePath(map.entries, comNumber);
    QString text = path.empty()
        ? QStringLiteral("COM%1 stands for no device: a line COM%1=/dev/... in %2 names one.")
              .arg(comNumber)
              .arg(mapPath())
        : QStringLiteral("COM%1 is the device file %2.")
              .arg(comNumber)
              .arg(QuotedExcerpt::of(QString::fromStdString(path)));
    const QString unread = unreadText(map.state);
    if (!unread.isEmpty())
        text += QLatin1Char(' ') + unread;
    return text;
}

} // namespace PortMapFile
