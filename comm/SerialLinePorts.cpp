/*
 * Tells which COM ports are present by building a table from the system's port list and looking
 * for a non-empty entry at the port's number. isPortAvailable checks one number; findNextPort
 * takes the first hit from a lower bound upward. No table is kept between calls.
 */
#include "comm/SerialLineOperations.h"

#include "comm/modPortEnumeration.h"
#include "platform/posix/PortMap.h"

namespace {

constexpr int16_t highestPortNumber = PortMap::highestComNumber;

modPortEnumeration::ComPortTable presentPorts()
{
    modPortEnumeration::ComPortTable table;
    modPortEnumeration::buildComPortTable(modPortEnumeration::listAllPorts(), table);
    return table;
}

bool isListed(const modPortEnumeration::ComPortTable &table, int portNumber)
{
    return portNumber >= 1 && portNumber < table.size() && !table[portNumber].isEmpty();
}

} // namespace

bool SerialLineOperations::isPortAvailable(int16_t portNumber)
{
    try {
        return isListed(presentPorts(), portNumber);
    } catch (...) {
        return false;
    }
}

QString SerialLineOperations::findNextPort(int16_t lowestPortNumber)
{
    if (lowestPortNumber <= 0)
        return QString();
    try {
        // Built once for the whole search, so each number is checked against the same port list.
        const modPortEnumeration::ComPortTable table = presentPorts();
        for (int n = lowestPortNumber; n <= highestPortNumber; ++n) {
            if (isListed(table, n))
                return QStringLiteral("COM") + QString::number(n);
        }
    } catch (...) {
        // A port list that cannot be read offers no port.
    }
    return QString();
}
