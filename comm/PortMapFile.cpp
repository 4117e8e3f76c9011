#include "comm/PortMapFile.h"

#include "platform/MessageBoxService.h"
#include "platform/posix/PortMap.h"

namespace PortMapFile {

std::map<int, std::string> explicitEntries()
{
    static bool told = false;
    PortMap::MapFile map = PortMap::readMapFile();
    const bool unusable = map.state == PortMap::MapFile::State::notRegular;
    if (unusable && !told) {
        MessageBoxRequest box;
        box.text = QStringLiteral("The port map %1 is not a regular file and is not read. The COM ports are "
                                  "those of the devices found.")
                       .arg(QString::fromStdString(PortMap::configFilePath()));
        box.icon = MsgBoxIcon::exclamation;
        MessageBoxService::current().show(box);
    }
    told = unusable;
    return std::move(map.entries);
}

} // namespace PortMapFile
