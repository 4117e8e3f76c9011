/*
 * Turns a checksum specification into text for the user: sample lines, a preview of an example
 * sequence with its checksum area and result marked, and a sentence that explains the
 * specification or names what is wrong with it. Preview and sentence both read the members holding
 * the specification, and both ask notUsed() first, so a specification that is off never reaches
 * the area arithmetic.
 */
#include "sequence/ClChecksumCalc.h"

#include "sequence/ChecksumSpec.h"

#include <algorithm>

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Special characters show as their symbols, so the preview stays readable in every
// representation and the checksum is computed over visible values.
ClSequence withSymbolsForSpecials(const ClSequence &sequence)
{
    ClSequence copy;
    for (int32_t i = 0; i < sequence.size(); ++i) {
        const SequenceElement e = sequence.getCharacter(i);
        // Negating and taking the remainder modulo 256 drops a special's higher part: -319 would
        // become 63. Data bytes pass unchanged.
        copy.appendCharacter(e < 0 ? static_cast<SequenceElement>((-e) % 256) : e);
    }
    return copy;
}

} // namespace

// Text after "#" is a remark, so the first line holds no specification at all. Positions in these
// lines are 1-based, "(1, 3)" being the first 3 bytes, while ordinalPositionText takes 0-based
// ones.
QStringList ClChecksumCalc::exampleLines()
{
    return {
        QStringLiteral("# (off, no checksum)"),
        QStringLiteral("MOD256 # simple one byte sum on all but the last character"),
        QStringLiteral("XOR # simple XOR on all but the last character"),
        QStringLiteral("CRC-MODBUS L #  MODBUS RTU checksum. Lower Byte first ('Little Endian')"),
        QStringLiteral("(2, -5) LRC-ASCII A @ -4 # MODBUS ASCII checksum is LRC over readable HEX data, "
                       "excluding start ':' and end 'CR/LF'"),
        QStringLiteral("(2, -2) LRC # Binary LRC, e.g. for POS/payment protocols with STX/ETX telegrams"),
        QStringLiteral("(1, 3) CRC-16 @ 10 # CRC-16 checksum over the first 3 bytes."),
        QStringLiteral(
            "(1, -4) CRC-XMODEM @ -3 # CRC-XMODEM sum placed before a end-of-line character, e.g. CR."),
        QStringLiteral("(2, -5) CRC:8,07,00,00,No,Yes # CRC with custom, non-standard spec."),
    };
}

QString ClChecksumCalc::ordinalPositionText(int32_t position)
{
    // Position 0 is "1st from left" and -1 is "1st from right", so only the non-negative side
    // needs the shift by one.
    const int32_t k = position >= 0 ? position + 1 : -position;
    QString suffix = QStringLiteral("th");
    // Keeps 11, 12 and 13 at "th": position 11 gives k = 12 and "12th", position 21 gives k = 22
    // and "22nd".
    if (k % 100 < 10 || k % 100 > 20) {
        switch (k % 10) {
        case 1:
            suffix = QStringLiteral("st");
            break;
        case 2:
            suffix = QStringLiteral("nd");
            break;
        case 3:
            suffix = QStringLiteral("rd");
            break;
        default:
            break;
        }
    }
    return QString::number(k) + suffix
        + (position >= 0 ? QStringLiteral(" from left") : QStringLiteral(" from right"));
}

QString ClChecksumCalc::getDocumentedSequence(const ClSequence &seqExample, int32_t representation) const
{
    if (notUsed())
        return seqExample.getClipboardText(representation);
    ClSequence copy = withSymbolsForSpecials(seqExample);
    // Works on the copy, so the caller's example stays as it was. The area is resolved afterwards,
    // from the size the copy then has.
    calcFromSpec(copy, true);

    int32_t areaStart = 0;
    int32_t areaEnd = 0;
    int32_t result = 0;
    resolveArea(copy.size(), areaStart, areaEnd, result);
    const ResultBytes checksum = areaChecksum(copy);
    // As readable text each checksum byte takes two characters. The minimum of 1 keeps the closing
    // bracket from landing before the opening one when the count is 0.
    const int32_t markedLength
        = std::max<int32_t>(1, m_resultIsAsciiText ? 2 * checksum.count : checksum.count);

    QString text;
    ClSequence element;
    for (int32_t i = 0; i < copy.size(); ++i) {
        // Opening marks go before the element and closing ones after it, with ")" inside "}".
        // Three elements with area 0 to 1 and a one-byte result at 2 read "{a b}  = (c) ".
        if (i == areaStart)
            text += QLatin1Char('{');
        if (i == result)
            text += QStringLiteral(" = (");
        copy.getPart(i, i, element);
        text += element.getClipboardText(representation);
        if (i == result + markedLength - 1)
            text += QLatin1Char(')');
        if (i == areaEnd)
            text += QLatin1Char('}');
        text += QLatin1Char(' ');
    }
    return text;
}

QString ClChecksumCalc::getChecksumSpecExplanation() const
{
    if (notUsed())
        return QStringLiteral("Off. Not used.");
    if (m_valid) {
        QString text = quoted(m_specifier) + QStringLiteral(" checksum from character pos ")
            + quoted(ordinalPositionText(m_areaStart));
        // Start 1 and end 4 give "length 4". Start 1 and end -2 give a difference of -3: the
        // length then depends on the sequence, so the end position is named instead.
        if (m_areaEnd - m_areaStart <= 0)
            text += QStringLiteral(" to pos ") + quoted(ordinalPositionText(m_areaEnd));
        else
            text += QStringLiteral(" with length ") + QString::number(m_areaEnd - m_areaStart + 1);
        text += QStringLiteral(". Store result at pos ") + quoted(ordinalPositionText(m_resultStart));
        if (m_resultIsAsciiText)
            text += QStringLiteral(" in readable text format");
        if (m_resultLittleEndian)
            text += QStringLiteral(" with lowest byte first / Litte Endian");
        return text + QLatin1Char('.');
    }
    // Only the first problem is reported, quoting the text as entered. The specifier is blamed
    // once all three numbers are in range.
    QString reason;
    if (ChecksumSpec::isOutOfRange(ChecksumSpec::clampedNumber(m_areaStartText)))
        reason = QStringLiteral("illegal checksum area start: ") + m_areaStartText;
    else if (ChecksumSpec::isOutOfRange(ChecksumSpec::clampedNumber(m_areaEndText)))
        reason = QStringLiteral("illegal checkum area end/length: ") + m_areaEndText;
    else if (ChecksumSpec::isOutOfRange(ChecksumSpec::clampedNumber(m_resultPositionText)))
        reason = QStringLiteral("illegal result position: ") + m_resultPositionText;
    else
        reason = QStringLiteral("illegal specifier: ") + m_specifier;
    return QStringLiteral("INVALID! CORRECTION NEEDED: ") + reason;
}
