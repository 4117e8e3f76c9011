/*
 * Computes checksums over a range of sequence elements. algorithmOf picks the algorithm,
 * resultBytes limits the range and runs it, and resultBytesOf cuts the 32-bit outcome into one to
 * four ordered bytes. calc renders those bytes as text through digit, while calcFromSpec compares
 * or stores them. Failures leave as ChecksumCalcError; an empty range is no failure but a result
 * of zero bytes.
 */
#include "sequence/ClChecksumCalc.h"

#include "binding/modDLLSupport.h"
#include "sequence/BlankTrim.h"
#include "sequence/ChecksumSpec.h"
#include "sequence/ChecksumSpecCrc.h"
#include "sequence/ClChecksumCalcError.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

// The width in bits decides how many bytes are written. The default suits the byte-wide sums, LRCs
// and XOR; MOD65536 and the CRCs set their own.
struct ChecksumValue
{
    uint32_t value = 0;
    int32_t width = 8;
};

// Unsigned arithmetic wraps, so 0 stays 0 and 3 becomes 0xFFFFFFFD, whose low byte is FD.
uint32_t twosComplement(uint32_t value)
{
    return ~value + 1u;
}

// The signed elements are added, so the remainder keeps the sign of the sum, as the stored
// results of negative (special) elements expect.
uint32_t sumModulo(const ClSequence &sequence, int32_t start, int32_t end, int32_t modulus)
{
    int32_t sum = 0;
    // Reducing at every step keeps the sum between -(modulus - 1) and modulus - 1, so long areas
    // cannot overflow it.
    for (int32_t i = start; i <= end; ++i)
        sum = (sum + sequence.getCharacter(i)) % modulus;
    // A negative remainder wraps: -1 becomes 0xFFFFFFFF and is written as FF or FFFF, which is the
    // same number modulo 256 or 65536.
    return static_cast<uint32_t>(sum);
}

// The mask lets a negative element contribute its low byte only, so the result stays within 8
// bits.
uint32_t xorOfLowBytes(const ClSequence &sequence, int32_t start, int32_t end)
{
    uint32_t result = 0;
    for (int32_t i = start; i <= end; ++i)
        result ^= static_cast<uint32_t>(sequence.getCharacter(i) & 0xFF);
    return result;
}

QChar lrcAsciiCharacter(SequenceElement element)
{
    if (element < 0 || element > 255)
        throw ChecksumCalcError(ChecksumCalcError::illegalValueOffset, QStringLiteral("ClChecksumCalc"),
            QStringLiteral("LRC-ASCII area holds an element that is no character"));
    return QChar(static_cast<char16_t>(element));
}

// Two digit characters as one hexadecimal number, read up to the first non-digit.
int32_t hexPairValue(QChar high, QChar low)
{
    // "4A" gives 74, "4G" gives 4 and "G4" gives 0.
    const int first = ChecksumSpec::hexDigitValue(high);
    if (first < 0)
        return 0;
    const int second = ChecksumSpec::hexDigitValue(low);
    return second < 0 ? first : first * 16 + second;
}

// Takes the characters two by two as hexadecimal bytes: "010203" sums to 6 and returns a value
// with the low byte FA. An unpaired last character does not enter the sum.
uint32_t lrcOfHexText(const ClSequence &sequence, int32_t start, int32_t end)
{
    int32_t sum = 0;
    for (int32_t i = start; i + 1 <= end; i += 2) {
        const QChar high = lrcAsciiCharacter(sequence.getCharacter(i));
        const QChar low = lrcAsciiCharacter(sequence.getCharacter(i + 1));
        sum = (sum + hexPairValue(high, low)) % 256;
    }
    return twosComplement(static_cast<uint32_t>(sum));
}

// The bytes a checksum is written as: the last byte for widths up to 8, else the last 2, 3 or 4,
// highest first when bigEndian.
ClChecksumCalc::ResultBytes resultBytesOf(const ChecksumValue &checksum, bool bigEndian)
{
    ClChecksumCalc::ResultBytes result;
    result.count = checksum.width <= 8 ? 1 : checksum.width <= 16 ? 2 : checksum.width <= 24 ? 3 : 4;
    // For 0x1234 at width 16 the shifts are 8 and 0, giving 12 and 34. The cast drops all higher
    // bits, which cuts the 32-bit complements down to size.
    for (int32_t b = 0; b < result.count; ++b)
        result.bytes[static_cast<std::size_t>(b)]
            = static_cast<uint8_t>(checksum.value >> (8 * (result.count - 1 - b)));
    // Only the bytes in use are reversed; turning the whole array would bring its zero padding to
    // the front.
    if (!bigEndian)
        std::reverse(result.bytes.begin(), result.bytes.begin() + result.count);
    return result;
}

} // namespace

// Even indexes give the high half of a byte and odd ones the low half, so index 3 is the low digit
// of the second byte. The index must stay below twice count, as both callers ensure.
char ClChecksumCalc::ResultBytes::digit(int32_t index) const
{
    const uint8_t byte = bytes[static_cast<std::size_t>(index / 2)];
    return "0123456789ABCDEF"[index % 2 == 0 ? byte >> 4 : byte & 0x0F];
}

// The comparisons are exact, so callers pass the specifier upper-cased and trimmed. Whatever
// matches no fixed name goes to the CRC parser last.
std::optional<ClChecksumCalc::Algorithm> ClChecksumCalc::algorithmOf(const QString &specifier)
{
    using Kind = Algorithm::Kind;
    if (specifier == QLatin1String("MOD256"))
        return Algorithm { Kind::mod256 };
    if (specifier == QLatin1String("-MOD256") || specifier == QLatin1String("LRC"))
        return Algorithm { Kind::negatedMod256 };
    if (specifier == QLatin1String("MOD65536"))
        return Algorithm { Kind::mod65536 };
    if (specifier == QLatin1String("LRC-ASCII"))
        return Algorithm { Kind::lrcAscii };
    if (specifier == QLatin1String("XOR"))
        return Algorithm { Kind::xorBytes };
    if (const std::optional<ChecksumSpec::CrcSpec> crc = ChecksumSpec::parseCrcSpec(specifier))
        return Algorithm { Kind::crc, *crc };
    return std::nullopt;
}

// Works from its arguments alone; the line parsed into this object plays no part.
QString ClChecksumCalc::calc(const ClSequence &sequenceData, int32_t startPos, int32_t endPos,
    const QString &checksumSpec, bool resultWithSeparator, bool bigEndian) const
{
    const std::optional<Algorithm> algorithm
        = algorithmOf(Common_Function::trimBlanks(checksumSpec.toUpper()));
    if (!algorithm)
        throw ChecksumCalcError(ChecksumCalcError::illegalValueOffset, QStringLiteral("ClCalcChecksm"),
            QStringLiteral("Illegal CRC checksum specification"));
    const ResultBytes result = resultBytes(sequenceData, startPos, endPos, *algorithm, bigEndian);
    QString text;
    for (int32_t b = 0; b < result.count; ++b) {
        // The separator stands between bytes, not digits: "12 34".
        if (b > 0 && resultWithSeparator)
            text += QLatin1Char(' ');
        text += QLatin1Char(result.digit(2 * b));
        text += QLatin1Char(result.digit(2 * b + 1));
    }
    return text;
}

ClChecksumCalc::ResultBytes ClChecksumCalc::resultBytes(const ClSequence &sequenceData, int32_t startPos,
    int32_t endPos, const Algorithm &algorithm, bool bigEndian) const
{
    const int32_t last = sequenceData.size() - 1;
    startPos = std::max(startPos, 0);
    if (endPos < 0 || endPos > last)
        endPos = last;
    // Also catches an empty sequence, where last is -1, and a start beyond the last element. The
    // subspan below relies on start and end being in order and inside the sequence.
    if (endPos < startPos)
        return {};

    using Kind = Algorithm::Kind;
    ChecksumValue checksum;
    switch (algorithm.kind) {
    case Kind::mod256:
        checksum.value = sumModulo(sequenceData, startPos, endPos, 256);
        break;
    case Kind::negatedMod256:
        // Appending this byte to the area brings its sum to 0 modulo 256: a sum of 3 gives FD.
        checksum.value = twosComplement(sumModulo(sequenceData, startPos, endPos, 256));
        break;
    case Kind::mod65536:
        checksum = { sumModulo(sequenceData, startPos, endPos, 65536), 16 };
        break;
    case Kind::lrcAscii:
        checksum.value = lrcOfHexText(sequenceData, startPos, endPos);
        break;
    case Kind::xorBytes:
        checksum.value = xorOfLowBytes(sequenceData, startPos, endPos);
        break;
    case Kind::crc: {
        const ChecksumSpec::CrcSpec &crc = algorithm.crc;
        // Only the area: the receive matching checks a checksum for every frame that fits.
        const std::span<const SequenceElement> area = sequenceData.elements().subspan(
            static_cast<std::size_t>(startPos), static_cast<std::size_t>(endPos - startPos + 1));
        checksum.width = crc.width;
        // The span already begins at startPos, so the positions passed on are counted from 0
        // within it.
        checksum.value = static_cast<uint32_t>(
            calcCRCWithParameters(static_cast<int16_t>(crc.width), static_cast<int32_t>(crc.polynomial),
                static_cast<int32_t>(crc.initialRemainder), static_cast<int32_t>(crc.finalXOR),
                crc.reflectedInput, crc.reflectedOutput, area, 0, static_cast<int32_t>(area.size()) - 1));
        // Complements all 32 bits; resultBytesOf then keeps the low bytes, so 0x0001 at width 16
        // is written as FFFF.
        if (crc.negate)
            checksum.value = twosComplement(checksum.value);
        break;
    }
    }
    return resultBytesOf(checksum, bigEndian);
}

int32_t ClChecksumCalc::calcCRCWithParameters(int16_t Width, int32_t polynominal, int32_t initialRemainder,
    int32_t finalXOR, bool reflectedInput, bool reflectedOutput, std::span<const int16_t> msgData,
    int32_t startPos, int32_t endPos) const
{
    // An empty array still needs an address; the range then holds no element.
    static const std::array<int16_t, 1> noElements { sequenceEndMarker };
    if (msgData.empty()) {
        msgData = noElements;
        startPos = 0;
        endPos = -1;
    } else {
        // The library gets a bare pointer without a length, so both positions must be brought
        // inside the span here.
        const int32_t upperBound = static_cast<int32_t>(msgData.size()) - 1;
        startPos = std::clamp(startPos, 0, upperBound);
        if (endPos < 0 || endPos > upperBound)
            endPos = upperBound;
    }
    const int32_t width = std::clamp<int32_t>(Width, 1, 32);
    try {
        return modDLLSupport::libCalcCRC(width, polynominal, initialRemainder, finalXOR,
            reflectedInput ? 1 : 0, reflectedOutput ? 1 : 0, msgData.data(), startPos, endPos);
    } catch (const modDLLSupport::CoreLibraryError &) {
        // Translated because setChecksumSpec and areaChecksum catch ChecksumCalcError only; there
        // the failure becomes an invalid line or an empty result.
        throw ChecksumCalcError(ChecksumCalcError::coreLibraryCallOffset, QStringLiteral("ClChecksumCalc"),
            QStringLiteral("Error calling the external libcorvalib.so:libCalcCrc() function"));
    }
}
