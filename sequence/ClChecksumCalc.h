#pragma once

#include "sequence/ChecksumSpecCrc.h"
#include "sequence/ClSequence.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

// One parsed checksum specification line (see ChecksumSpec) with its calculation: computes the
// checksum over an area of a sequence and writes it into the sequence (send side) or compares
// it with what is there (receive side), and produces the example lines, a marked preview and an
// English explanation for the editors. Sums, LRCs and XOR are computed here; CRCs by the core
// library's libCalcCRC. Every sequence record owns one; GUI thread only.
//
// Positions follow one convention: 0 and above count from the left (0 = first element),
// negative values from the right (-1 = last element).
class ClChecksumCalc
{
public:
    // The example lines for the editors' combo box, in their order.
    static QStringList exampleLines();
    // Appends the example lines to anything with addItem(QString), such as a QComboBox.
    template <class Combo> static void addExamplesToCombo(Combo &myCombo)
    {
        for (const QString &line : exampleLines())
            myCombo.addItem(line);
    }

    // The checksum of elements startPos..endPos (0-based, inclusive; a negative start is 0, an
    // end below 0 or beyond the last element is the last element) as upper-case hexadecimal
    // text, two digits per byte, highest byte first when bigEndian; "" for an empty range.
    // Throws ChecksumCalcError for a specifier that names no algorithm, for an "LRC-ASCII" area
    // holding a non-character and when the core library cannot be called.
    QString calc(const ClSequence &sequenceData, int32_t startPos, int32_t endPos,
        const QString &checksumSpec, bool resultWithSeparator, bool bigEndian) const;

    // The CRC from the core library over the low bytes of msgData[startPos..endPos]; both
    // positions and the width are held inside their ranges first. Throws ChecksumCalcError when
    // the library cannot be called.
    int32_t calcCRCWithParameters(int16_t Width, int32_t polynominal, int32_t initialRemainder,
        int32_t finalXOR, bool reflectedInput, bool reflectedOutput, std::span<const int16_t> msgData,
        int32_t startPos, int32_t endPos) const;

    // Parses the line into this object's state and replaces it with its normalised form.
    // Always true: every line fits the grammar, though it may be invalid.
    bool setChecksumSpec(QString &checksumSpec);

    // A checksum as the bytes a frame holds it in.
    struct ResultBytes
    {
        std::array<uint8_t, 4> bytes {};
        int32_t count = 0; // 0 for an empty range
        // The upper-case hexadecimal digit index of the bytes written two digits each.
        char digit(int32_t index) const;
    };

    bool valid() const { return m_valid; }
    bool notUsed() const { return m_specifier.isEmpty(); }
    int32_t resultStart() const { return m_resultStart; }
    int32_t resultSize() const { return m_resultSize; }
    bool resultIsAsciiText() const { return m_resultIsAsciiText; }

    // Computes the checksum over the area of sequence and compares it with the result elements;
    // with storeResult it also writes it there. True only when the checksum could be computed
    // and every result element lies inside the sequence and was equal.
    bool calcFromSpec(ClSequence &sequence, bool storeResult) const;

    // The example as text in the representation, with its checksum filled in, the area in
    // "{" "}" and the result in " = (" ")".
    QString getDocumentedSequence(const ClSequence &seqExample, int32_t representation) const;

    // One English sentence on the current line, or on what is wrong with it.
    QString getChecksumSpecExplanation() const;

private:
    // "1st from left" for 0, "2nd from right" for -2.
    static QString ordinalPositionText(int32_t position);
    // A stored position against a sequence of size elements.
    static int32_t resolvePosition(int32_t position, int32_t size);
    void resolveArea(int32_t size, int32_t &start, int32_t &end, int32_t &result) const;
    // What a specifier in upper case without blanks computes; nothing when it names no algorithm.
    struct Algorithm
    {
        enum class Kind : uint8_t { mod256, negatedMod256, mod65536, lrcAscii, xorBytes, crc } kind;
        ChecksumSpec::CrcSpec crc {};
    };
    static std::optional<Algorithm> algorithmOf(const QString &specifier);
    // calc without the text; throws when the core library cannot be called.
    ResultBytes resultBytes(const ClSequence &sequenceData, int32_t startPos, int32_t endPos,
        const Algorithm &algorithm, bool bigEndian) const;
    // resultBytes over the resolved area with this line's specifier and byte order; none when the
    // area lies before the first element or the checksum cannot be computed.
    ResultBytes areaChecksum(const ClSequence &sequence) const;

    bool m_valid = false;
    QString m_specifier;
    // Read from m_specifier once: frames are checked against it many times.
    std::optional<Algorithm> m_algorithm;
    int32_t m_areaStart = 0;
    int32_t m_areaEnd = 0;
    int32_t m_resultStart = 0;
    int32_t m_resultSize = 0;
    bool m_resultIsAsciiText = false;
    bool m_resultLittleEndian = false;
    QString m_comment;
    QString m_areaStartText;
    QString m_areaEndText;
    QString m_resultPositionText;
};
