#pragma once

#include <QString>
#include <QStringView>

// Text in the stream-safe form of Unicode normalization: no more than 30 combining marks
// (characters of a non-zero combining class) in a row; a longer run is broken by a combining
// grapheme joiner (U+034F), which shows nothing. A box shapes a letter with its marks in a time
// that grows with the square of their number, so a letter crafted to carry thousands of accents
// would keep the program busy for seconds; in runs of 30, each joiner ending the piece shaped at
// once (RtfTextDocument::insertText), the time grows in step with them. Text already in that form
// stays as it is. Any thread.
namespace StreamSafeText {

inline constexpr int maximumMarks = 30;
inline constexpr char16_t graphemeJoiner = 0x034F;

// How many combining marks end the text, counted up to maximumMarks.
int trailingMarks(QStringView text);
// The text in stream-safe form, where marksBefore combining marks stand directly before it.
QString of(const QString &text, int marksBefore = 0);
// How many grapheme joiners in the text break runs of combining marks, as this form puts them in:
// each directly after 30 marks.
qsizetype breakingJoiners(QStringView text);

} // namespace StreamSafeText
