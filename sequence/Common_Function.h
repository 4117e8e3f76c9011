#pragma once

// The general utilities of the program: one namespace, Common_Function, spread over the headers
// included here. The text codec routines of sequences have their own header.
#include "sequence/BlankTrim.h"
#include "sequence/ClipboardFunctions.h"
#include "sequence/InternalError.h"
#include "sequence/KeyFilter.h"
#include "sequence/OsVersion.h"
#include "sequence/PathHelpers.h"
#include "sequence/ShellFunctions.h"
#include "sequence/Waits.h"

#include <QString>
#include <cstdint>

namespace Common_Function {

// The character's code in the ANSI code page; 63 ("?") for a character the code page lacks
// and for an empty text. Only the first character of the text counts.
int16_t safeAnsiCode(QChar character);
int16_t safeAnsiCode(const QString &character);

// True for blank, CR, TAB and LF.
bool isWhitespaceSeparator(int16_t code);

// "ASCII", "HEX", "Decimal", "Binary" for the representations 0 to 3; "" for any other value.
QString representationName(int32_t representation);

// Sets representation to 0, 1, 2 or 3 for the trimmed letter "A", "H", "D" or "B" (any case)
// and returns true; for anything else sets 0 and returns false.
bool representationFromLetter(int32_t &representation, const QString &letter);

// Field number fieldIndex (0-based), trimmed, of the trimmed text split at ":"; the text is
// upper-cased first unless keepCase is set. "" when there is no such field.
QString getColonField(const QString &text, int16_t fieldIndex, bool keepCase);

} // namespace Common_Function
