#include "sequence/ClChecksumCalc.h"

#include "sequence/BlankTrim.h"
#include "sequence/ChecksumSpec.h"
#include "sequence/ClChecksumCalcError.h"

#include <algorithm>

namespace {

// The sequence the result size is measured on: any one element gives a full-width result.
ClSequence probeSequence()
{
    ClSequence probe;
    probe.appendCharacter(0);
    return probe;
}

} // namespace

bool ClChecksumCalc::setChecksumSpec(QString &checksumSpec)
{
    using namespace ChecksumSpec;
    *this = ClChecksumCalc();
    const LineParts parts = splitLine(checksumSpec);
    m_specifier = parts.specifier.toUpper();
    m_comment = Common_Function::trimBlanks(parts.comment);
    m_areaStartText = parts.areaStartText;
    m_areaEndText = parts.areaEndText;
    m_resultPositionText = parts.positionText;
    const QString option = parts.optionLetter.toUpper();
    m_resultIsAsciiText = option == QLatin1String("A");
    m_resultLittleEndian = option == QLatin1String("L");

    if (!m_specifier.isEmpty()) {
        m_algorithm = algorithmOf(m_specifier);
        ResultBytes probe;
        try {
            // A specifier that names no algorithm leaves the line invalid.
            if (m_algorithm)
                probe = resultBytes(probeSequence(), 0, 0, *m_algorithm, true);
        } catch (const ChecksumCalcError &) {
            // Nor can a line be used whose checksum the core library cannot compute.
        }
        m_resultSize = m_resultIsAsciiText ? 2 * probe.count : probe.count;
        m_valid = m_resultSize != 0;
        m_resultSize = std::max(m_resultSize, 1);
    }

    const int32_t start = clampedNumber(parts.areaStartText);
    const int32_t end = clampedNumber(parts.areaEndText);
    const int32_t position = clampedNumber(parts.positionText);
    if (position != 0)
        m_resultStart = position > 0 ? position - 1 : position;
    else
        m_resultStart = -m_resultSize;

    if (start != 0) {
        m_areaStart = start > 0 ? start - 1 : start;
        if (end > 0) {
            m_areaEnd = m_areaStart + end - 1;
            // A length that runs from a position counted from the right past the end would
            // otherwise turn into a position counted from the left.
            if (m_areaStart < 0 && m_areaEnd >= 0)
                m_areaEnd = -1;
        } else {
            m_areaEnd = end;
        }
    } else if (m_resultStart == 0) {
        // "Up to the element before the result" would be -1, the last element, and so an area
        // that holds the result itself; with the result in front, the area is what follows it.
        m_areaStart = m_resultSize;
        m_areaEnd = -1;
    } else {
        m_areaStart = 0;
        m_areaEnd = m_resultStart - 1;
    }

    if (isOutOfRange(start) || isOutOfRange(end) || isOutOfRange(position))
        m_valid = false;
    checksumSpec = normalisedLine(parts);
    return true;
}

int32_t ClChecksumCalc::resolvePosition(int32_t position, int32_t size)
{
    return position < 0 ? size + position : position;
}

void ClChecksumCalc::resolveArea(int32_t size, int32_t &start, int32_t &end, int32_t &result) const
{
    start = resolvePosition(m_areaStart, size);
    end = resolvePosition(m_areaEnd, size);
    result = resolvePosition(m_resultStart, size);
}

ClChecksumCalc::ResultBytes ClChecksumCalc::areaChecksum(const ClSequence &sequence) const
{
    int32_t start = 0;
    int32_t end = 0;
    int32_t result = 0;
    resolveArea(sequence.size(), start, end, result);
    // An end before the first element means a sequence shorter than the area; calc would take
    // it for the last element and compute a checksum over the wrong elements.
    if (end < 0)
        return {};
    if (!m_algorithm)
        return {};
    try {
        return resultBytes(sequence, start, end, *m_algorithm, !m_resultLittleEndian);
    } catch (const ChecksumCalcError &) {
        return {};
    }
}

bool ClChecksumCalc::calcFromSpec(ClSequence &sequence, bool storeResult) const
{
    if (!m_valid)
        return false;
    const ResultBytes checksum = areaChecksum(sequence);
    if (checksum.count == 0)
        return false;
    const int32_t elements = m_resultIsAsciiText ? 2 * checksum.count : checksum.count;
    const int32_t count = std::min(m_resultSize, elements);
    const int32_t first = resolvePosition(m_resultStart, sequence.size());
    bool equal = true;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t position = first + i;
        // A frame too short to hold its checksum has no right checksum.
        if (!sequence.isValidIndex(position)) {
            equal = false;
            continue;
        }
        const SequenceElement value = m_resultIsAsciiText
            ? static_cast<SequenceElement>(checksum.digit(i))
            : static_cast<SequenceElement>(checksum.bytes[static_cast<std::size_t>(i)]);
        if (sequence.getCharacter(position) != value)
            equal = false;
        if (storeResult)
            sequence.setCharacter(position, value);
    }
    return equal;
}
