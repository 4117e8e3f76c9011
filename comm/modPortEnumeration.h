#pragma once

#include "comm/SysfsTtyDevices.h"

#include <QString>
#include <QStringList>

// The serial ports of the machine, one text line each, for the project settings dialog, which
// compares the text of two calls to notice ports that come or go.
namespace modPortEnumeration {

// Index 1 to 256: the line of COMn, empty when there is none; index 0 is unused.
using ComPortTable = QStringList;
inline constexpr int comPortTableSize = 257;

// The port list text: the present serial devices, then the explicit port-map entries, each line
// "COMn  (name - description)" ended by CR LF. A device can appear in both parts.
QString listAllPorts(const QString &sysfsRoot = SysfsTtyDevices::defaultRoot);

// Fills the table from a port list text; a later line for a number replaces an earlier one.
void buildComPortTable(const QString &text, ComPortTable &table);

} // namespace modPortEnumeration
