/*
 * Turns plain element vectors and C strings into ClSequence objects and back, and builds a
 * ClChecksumCalc from one spec line, so that checksum tests can write inputs and expected results
 * as literals.
 */
#pragma once

#include "sequence/ClChecksumCalc.h"
#include "sequence/ClSequence.h"

#include <QString>
#include <initializer_list>
#include <ostream>
#include <vector>

// Readable QString values in assertion messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace checksumtest {

using Elements = std::vector<int16_t>;

inline ClSequence sequenceOf(const Elements &elements)
{
    ClSequence sequence;
    for (const int16_t e : elements)
        sequence.appendCharacter(e);
    return sequence;
}

inline ClSequence asciiSequence(const char *text)
{
    ClSequence sequence;
    // The step through unsigned char keeps bytes from 0x80 up positive: 0xFF goes in as 255, not
    // -1.
    for (const char *c = text; *c != '\0'; ++c)
        sequence.appendCharacter(static_cast<int16_t>(static_cast<unsigned char>(*c)));
    return sequence;
}

inline Elements elementsOf(const ClSequence &sequence)
{
    Elements elements;
    for (int32_t i = 0; i < sequence.size(); ++i)
        elements.push_back(sequence.getCharacter(i));
    return elements;
}

inline ClChecksumCalc parsedLine(const QString &line)
{
    ClChecksumCalc calc;
    // A local copy takes whatever the call does to its argument.
    QString text = line;
    calc.setChecksumSpec(text);
    return calc;
}

} // namespace checksumtest
