#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class ClSequence;

// Finding a sequence in the text of a communication window.
//
// The window shows each CR LF as one line break and adds line breaks of its own to keep endless
// lines short. The search reads the text as it came: every line break a CR LF again, the added
// breaks left out, so that a pattern taken from a selection across lines (which holds the CR LF)
// is found again; positions in and out are the window's own.
//
// The text is read token by token in the window's representation: in ASCII every character is
// one, in HEX, Decimal and Binary a number of its full width set apart by whitespace, so that
// time stamps, headers and line ends between the numbers are passed over. Every token starts an
// attempt of its own, so a match that begins inside a failed attempt is still found.
//
// The ASCII window shows a control character by its name ("<CR>"); such a name is found as the
// byte it names, as well as by its characters, so that both a sequence of bytes and text copied
// from the window find what the window shows.
namespace CommWindowFind {

// The characters from the first to the last token of a match, in window positions.
struct Match
{
    int32_t start = 0;
    int32_t length = 0;
    int32_t end() const { return start + length; }
};

// text: the window's characters, one '\n' per line break; softBreaks: the positions (ascending)
// of the line breaks the window added. The search begins with the token at or after
// startPosition; nothing is found when the pattern is empty or no match begins there or later.
std::optional<Match> findSequence(const QString &text, std::span<const int32_t> softBreaks,
    int32_t representation, const ClSequence &pattern, int32_t startPosition);

} // namespace CommWindowFind
