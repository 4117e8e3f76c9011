#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// The entries of the two channel lists of the project settings dialog, built from the port list
// text and the monitoring taps found, so that position k of both lists belongs together: the same
// COM port, channels A and B of one tap, or the even and odd port of one tap accessory.
namespace ProjectSettingsPortLists {

inline const QString serialPortsHeader = QStringLiteral("--- Serial Ports ---");
inline const QString usbTapsHeader = QStringLiteral("--- USB Taps ---");

// Where the dialog finds ports and taps; the default asks the machine (the port listing and the
// FTDI scan, whose results modFTDISupport keeps). Tests point them elsewhere.
struct Sources
{
    std::function<QString()> listAllPorts;
    std::function<void()> scanTaps;

    static Sources system();
};

// The taps of the last scan.
struct Taps
{
    QList<int32_t> tapA; // the first tapCount entries pair with tapB
    QList<int32_t> tapB;
    int32_t tapCount = 0;
    QList<int32_t> wtpPorts;

    // As modFTDISupport holds them now.
    static Taps scanned();
};

struct Lists
{
    QStringList channel1;
    QStringList channel2;
};

// Every COM port of the port list text in both lists (under serialPortsHeader); in Monitoring mode
// also the taps (under usbTapsHeader): tap channels A in list 1 and B in list 2, even accessory
// ports in list 1 and odd ones in list 2.
Lists build(const QString &portListText, bool monitoring, const Taps &taps);

// What picking an entry of a list changes: the picked field's text (a header line gives the entry
// below it) and, for a tap or accessory port, the other field's text (the entry at the same
// position of the other list). Nothing when the text is no entry of the list.
struct Pick
{
    std::optional<QString> pickedText;
    std::optional<QString> otherText;
};
Pick pick(const QString &pickedText, const QStringList &pickedList, const QStringList &otherList);

} // namespace ProjectSettingsPortLists
