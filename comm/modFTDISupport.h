#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The FTDI USB devices present, listed through the D2XX library and sorted by their descriptions
// into the ports the program offers as channels: the two halves of monitoring taps (TAP ports)
// and the tap accessory (WTP ports). The project settings dialog scans when it opens and every
// 4000 ms while it is shown; the channel class words D2XX failures with ftStatusText. GUI thread
// only; the state below is kept until the next scan.
namespace modFTDISupport {

extern int32_t deviceCount;
extern QStringList deviceDescriptions; // by D2XX device number
extern QStringList deviceSerials;
extern int32_t tapACount;
extern QList<int32_t> tapAIndices; // device numbers of TAP A interfaces (channel 1), ascending
extern int32_t tapBCount;
extern QList<int32_t> tapBIndices; // device numbers of TAP B interfaces (channel 2)
extern int32_t tapCount; // complete taps: the smaller of tapACount and tapBCount
extern int32_t wtpPortCount;
extern QList<int32_t> wtpPortNumbers; // 2i (DTE side) and 2i+1 (DCE side) per accessory i
extern int32_t lastFTStatus;
extern QString lastFTStatusText; // operation name, a blank and the status text
// Receives a description or serial number; the D2XX library writes at most 64 bytes.
extern std::array<char, 256> listBuffer;

// Status number that stands for a D2XX library which cannot be called at all.
inline constexpr int32_t noDriverStatus = 10001;

// Lists all devices, rebuilds every list above and returns tapCount. Descriptions are matched
// exactly, case included, against the Tweaks values FTDITapDescriptionA, FTDITapDescriptionB and
// FTDITapDescriptionKestro.
int32_t scanTaps();

// The text of a D2XX status 1 to 18 or of noDriverStatus; empty for any other number.
QString ftStatusText(int32_t status);
void setLastFTStatus(const QString &operation, int32_t status);
// listBuffer up to its first NUL.
QString fixedBufferText();

// The number of devices, 0 on any failure.
int32_t GetFTDeviceCount();
// The description of device number index; on a D2XX failure lastFTStatusText, which matches no
// tap description; empty when the library cannot be called.
QString GetFTDeviceDescription(int32_t index);
// The serial number of device number index; empty on any failure.
QString GetFTDeviceSerialNo(int32_t index);

} // namespace modFTDISupport
