/*
 * Builds the two channel lists in step and works out what a picked entry changes. COM ports go in
 * first, then, when monitoring, the taps, each group under a header put at the same position in
 * both lists. pick() relies on that shared position to find a tap's partner, so an entry added to
 * one list alone would shift the pairs after it.
 */
#include "project/ProjectSettingsPortLists.h"

#include "comm/modFTDISupport.h"
#include "comm/modPortEnumeration.h"
#include "project/ProjectSettingsChecks.h"

namespace ProjectSettingsPortLists {
namespace {

bool isHeader(const QString &entry)
{
    return entry.compare(serialPortsHeader, Qt::CaseInsensitive) == 0
        || entry.compare(usbTapsHeader, Qt::CaseInsensitive) == 0;
}

void addComPorts(const QString &portListText, Lists &lists)
{
    modPortEnumeration::ComPortTable table;
    modPortEnumeration::buildComPortTable(portListText, table);
    for (const QString &entry : table) {
        if (!entry.isEmpty()) {
            lists.channel1.append(entry);
            lists.channel2.append(entry);
        }
    }
    if (!lists.channel1.isEmpty()) {
        lists.channel1.prepend(serialPortsHeader);
        lists.channel2.prepend(serialPortsHeader);
    }
}

void addTaps(const Taps &taps, Lists &lists)
{
    // Taken before any tap is appended; it serves both lists because addComPorts grew them
    // equally.
    const qsizetype first = lists.channel1.size();
    for (int32_t i = 0; i < taps.tapCount && i < taps.tapA.size() && i < taps.tapB.size(); ++i) {
        lists.channel1.append(QStringLiteral("TAP%1").arg(taps.tapA[i]));
        lists.channel2.append(QStringLiteral("TAP%1").arg(taps.tapB[i]));
    }
    // Sides alternate by position in wtpPorts, not by port number: 4, 5, 6 puts WTP4 and WTP6 in
    // list 1 and WTP5 in list 2, leaving list 1 one longer.
    for (qsizetype i = 0; i < taps.wtpPorts.size(); ++i)
        (i % 2 == 0 ? lists.channel1 : lists.channel2).append(QStringLiteral("WTP%1").arg(taps.wtpPorts[i]));
    if (lists.channel1.size() > first || lists.channel2.size() > first) {
        lists.channel1.insert(first, usbTapsHeader);
        lists.channel2.insert(first, usbTapsHeader);
    }
}

} // namespace

Sources Sources::system()
{
    return { [] { return modPortEnumeration::listAllPorts(); }, [] { modFTDISupport::scanTaps(); } };
}

Taps Taps::scanned()
{
    // Reads what the last scan left, so scanTaps has to run first; mid() drops entries beyond the
    // counted ports.
    return { modFTDISupport::tapAIndices, modFTDISupport::tapBIndices, modFTDISupport::tapCount,
        modFTDISupport::wtpPortNumbers.mid(0, modFTDISupport::wtpPortCount) };
}

Lists build(const QString &portListText, bool monitoring, const Taps &taps)
{
    Lists lists;
    addComPorts(portListText, lists);
    if (monitoring)
        addTaps(taps, lists);
    return lists;
}

Pick pick(const QString &pickedText, const QStringList &pickedList, const QStringList &otherList)
{
    using ProjectSettingsChecks::stripPortDescription;
    const QString text = pickedText.toUpper();
    const QString port = stripPortDescription(text);
    qsizetype k = 0;
    while (k < pickedList.size() && stripPortDescription(pickedList[k].toUpper()) != port)
        ++k;
    if (k == pickedList.size())
        return {};
    if (isHeader(pickedList[k])) {
        // With a single accessory port, list 2 ends in its header and there is no entry below to
        // give.
        if (k + 1 < pickedList.size())
            return { stripPortDescription(pickedList[k + 1]), std::nullopt };
        return {};
    }
    // The size check covers the unpaired last accessory port, which leaves the other field as it
    // is.
    if ((text.startsWith(QLatin1String("TAP")) || text.startsWith(QLatin1String("WTP")))
        && k < otherList.size())
        return { std::nullopt, stripPortDescription(otherList[k]) };
    return {};
}

} // namespace ProjectSettingsPortLists
