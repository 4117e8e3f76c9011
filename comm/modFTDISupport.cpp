/*
 * Finds FTDI devices through the driver library and sorts them by description into tap halves and
 * port numbers. scanTaps drives the work: it empties the lists, asks for the device count, then
 * fetches each description and serial number through the shared listBuffer, which the next fetch
 * overwrites. Results and the last status live in namespace variables, so a new scan replaces what
 * the previous one found.
 */
#include "comm/modFTDISupport.h"

#include "comm/FtdiListDevicesBinding.h"
#include "platform/AnsiCodePage.h"
#include "project/settings/ProgramSettings.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace modFTDISupport {

int32_t deviceCount = 0;
QStringList deviceDescriptions;
QStringList deviceSerials;
int32_t tapACount = 0;
QList<int32_t> tapAIndices;
int32_t tapBCount = 0;
QList<int32_t> tapBIndices;
int32_t tapCount = 0;
int32_t wtpPortCount = 0;
QList<int32_t> wtpPortNumbers;
int32_t lastFTStatus = 0;
QString lastFTStatusText;
std::array<char, 256> listBuffer {};

namespace {

constexpr uint32_t listNumberOnly = 0x80000000u;
constexpr uint32_t listByIndexSerialNumber = 0x40000001u;
constexpr uint32_t listByIndexDescription = 0x40000002u;

void clearLists()
{
    // The status variables are left alone, so they still describe the last call after the lists
    // are emptied.
    deviceCount = tapACount = tapBCount = tapCount = wtpPortCount = 0;
    deviceDescriptions.clear();
    deviceSerials.clear();
    tapAIndices.clear();
    tapBIndices.clear();
    wtpPortNumbers.clear();
}

QString tweak(const char *key, const char *defaultValue)
{
    return ProgramSettings::getSettingValue(
        QStringLiteral("Tweaks"), QLatin1String(key), QLatin1String(defaultValue));
}

enum class TextKind { description, serialNumber };

// One device's description or serial number into listBuffer.
QString listedText(int32_t index, TextKind kind)
{
    const QString operation = kind == TextKind::description ? QStringLiteral("GetFTDeviceDescription")
                                                            : QStringLiteral("GetFTDeviceSerialNo");
    // Zeroed so that a call which writes nothing leaves an empty text instead of the previous
    // device's.
    listBuffer.fill('\0');
    // The first argument is a pointer by type but carries the index itself here. The step through
    // uint32_t keeps a negative index from being sign-extended on 64-bit systems.
    const std::optional<uint32_t> status = FtdiListDevicesBinding::listDevices(
        reinterpret_cast<void *>(static_cast<uintptr_t>(static_cast<uint32_t>(index))), listBuffer.data(),
        kind == TextKind::description ? listByIndexDescription : listByIndexSerialNumber);
    if (!status) {
        setLastFTStatus(operation, noDriverStatus);
        return QString();
    }
    lastFTStatus = static_cast<int32_t>(*status);
    setLastFTStatus(operation, lastFTStatus);
    // A text the library did not end within the buffer is no text it can be trusted with.
    if (std::memchr(listBuffer.data(), '\0', listBuffer.size()) == nullptr) {
        setLastFTStatus(operation, noDriverStatus);
        return QString();
    }
    if (lastFTStatus == 0)
        return fixedBufferText();
    // A failed description call returns its status text, which scanTaps then lists in place of a
    // name: status 2 gives "GetFTDeviceDescription Device Not Found". A failed serial number stays
    // empty.
    return kind == TextKind::description ? lastFTStatusText : QString();
}

} // namespace

QString ftStatusText(int32_t status)
{
    // Indexed by status minus one, so the order matters: status 4 picks texts[3], "General IO
    // Error". A further entry also needs the upper bound 18 below raised.
    static const char *const texts[] = {
        "Invalid Handle",
        "Device Not Found",
        "Device Not Opened",
        "General IO Error",
        "Insufficient Resources",
        "Invalid Parameter",
        "Invalid Baud Rate",
        "Device not opened for Erase",
        "Device not opened for Write",
        "Failed to write Device",
        "EEPROM read failed",
        "EEPROM write failed",
        "EEPROM erase failed",
        "EEPROM not present",
        "EEPROM not programmed",
        "Invalid Arguments",
        "not supported",
        "other error",
    };
    if (status >= 1 && status <= 18)
        return QLatin1String(texts[status - 1]);
    if (status == noDriverStatus)
        return QStringLiteral("no FTDI drivers installed");
    return QString();
}

void setLastFTStatus(const QString &operation, int32_t status)
{
    // Status 0 has no text, so a successful call leaves the operation name followed by a space.
    lastFTStatusText = operation + QLatin1Char(' ') + ftStatusText(status);
}

QString fixedBufferText()
{
    // Without a terminator, end is the end of the buffer, so at most its 256 bytes are decoded.
    const auto end = std::find(listBuffer.begin(), listBuffer.end(), '\0');
    return AnsiCodePage::decode(QByteArrayView(listBuffer.data(), end - listBuffer.begin()));
}

int32_t GetFTDeviceCount()
{
    // In the count query the first argument receives the number; placeholder only gives the second
    // one a valid address.
    uint32_t count = 0;
    char placeholder[4] = {};
    const std::optional<uint32_t> status
        = FtdiListDevicesBinding::listDevices(&count, placeholder, listNumberOnly);
    if (!status) {
        setLastFTStatus(QStringLiteral("GetFTDeviceCount"), noDriverStatus);
        return 0;
    }
    lastFTStatus = static_cast<int32_t>(*status);
    setLastFTStatus(QStringLiteral("GetFTDeviceCount"), lastFTStatus);
    // A failure returns the same 0 as an empty bus; only lastFTStatusText tells the two apart.
    return lastFTStatus == 0 ? static_cast<int32_t>(count) : 0;
}

QString GetFTDeviceDescription(int32_t index)
{
    return listedText(index, TextKind::description);
}

QString GetFTDeviceSerialNo(int32_t index)
{
    return listedText(index, TextKind::serialNumber);
}

int32_t scanTaps()
{
    try {
        // The three descriptions are compared exactly, so a changed setting must match the
        // device's text to the letter, case included.
        const QString descriptionA = tweak("FTDITapDescriptionA", "Dual RS232 A");
        const QString descriptionB = tweak("FTDITapDescriptionB", "Dual RS232 B");
        const QString descriptionKestro = tweak("FTDITapDescriptionKestro", "FT245R USB FIFO");
        clearLists();
        const int32_t count = GetFTDeviceCount();
        for (int32_t i = 0; i < count; ++i) {
            const QString description = GetFTDeviceDescription(i);
            // Done for each device, matched or not, so that a position in either list equals the
            // device index kept in tapAIndices and tapBIndices.
            deviceDescriptions.append(description);
            deviceSerials.append(GetFTDeviceSerialNo(i));
            if (description == descriptionA) {
                tapAIndices.append(i);
            } else if (description == descriptionB) {
                tapBIndices.append(i);
            } else if (description == descriptionKestro) {
                // One such device provides two consecutive port numbers: index 0 gives 0 and 1,
                // index 3 gives 6 and 7. Halving a port number, rounded down, leads back to the
                // device index.
                wtpPortNumbers.append(2 * i);
                wtpPortNumbers.append(2 * i + 1);
            }
        }
        deviceCount = count;
        tapACount = static_cast<int32_t>(tapAIndices.size());
        tapBCount = static_cast<int32_t>(tapBIndices.size());
        wtpPortCount = static_cast<int32_t>(wtpPortNumbers.size());
        // A tap needs one half of each kind: three A and two B devices make two taps, and the
        // spare A stays in its list.
        tapCount = std::min(tapACount, tapBCount);
        return tapCount;
    } catch (const std::exception &) {
        // An exception may strike with the lists half filled and the counts not yet set, so both
        // are reset together.
        clearLists();
        return 0;
    }
}

} // namespace modFTDISupport
