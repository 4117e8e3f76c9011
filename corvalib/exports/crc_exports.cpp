/*
 * Converts the boundary's signed words for the CRC and bit-rate functions and hands back their
 * results.
 */
#include "corvalib/corvalib.h"
#include "corvalib/frame/crc.h"

extern "C" int32_t libCalcCRC(int32_t order, int32_t polynom, int32_t init, int32_t xorOut, int32_t refIn,
    int32_t refOut, const int16_t *data, int32_t first, int32_t last)
{
    const corvalib::CrcParameters parameters { order, static_cast<uint32_t>(polynom),
        static_cast<uint32_t>(init), static_cast<uint32_t>(xorOut), refIn > 0, refOut > 0 };
    // A CRC with bit 31 set comes back negative: 0xFFFFFFFF as -1.
    return static_cast<int32_t>(corvalib::calcCrc(parameters, data, first, last));
}

extern "C" int32_t libAlignToStdBitrate(int32_t rate)
{
    return corvalib::alignToStdBitrate(rate);
}
