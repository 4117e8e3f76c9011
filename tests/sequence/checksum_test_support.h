/*
 * Helpers shared by the checksum tests: they build sequences from text and parsed calculators from
 * a line.
 */
#pragma once

#include "sequence/ClChecksumCalc.h"
#include "sequence/ClSequence.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"

#include <QString>

namespace checksumtest {

using tess::test::Elements;
using tess::test::elementsOf;
using tess::test::sequenceOf;

inline ClSequence asciiSequence(const char *text)
{
    ClSequence sequence;
    // Going through unsigned char keeps codes above 127 from becoming negative elements.
    for (const char *c = text; *c != '\0'; ++c)
        sequence.appendCharacter(static_cast<int16_t>(static_cast<unsigned char>(*c)));
    return sequence;
}

// Parses a copy, because setChecksumSpec rewrites its argument.
inline ClChecksumCalc parsedLine(const QString &line)
{
    ClChecksumCalc calc;
    QString text = line;
    calc.setChecksumSpec(text);
    return calc;
}

} // namespace checksumtest
