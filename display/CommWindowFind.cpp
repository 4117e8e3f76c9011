#include "display/CommWindowFind.h"

#include "sequence/ClSequence.h"
#include "sequence/Common_Function.h"
#include "sequence/SequenceCodec.h"

#include <algorithm>
#include <array>

namespace {

constexpr int16_t LF = 10;
constexpr int16_t FF = 12;
constexpr int16_t CR = 13;

// The window text as the token reader takes it, with the window position of every character.
struct SearchText
{
    QString text;
    std::vector<int32_t> windowPosition;

    SearchText(const QString &window, std::span<const int32_t> softBreaks)
    {
        text.reserve(window.size() + window.size() / 8);
        windowPosition.reserve(static_cast<std::size_t>(text.capacity()));
        auto nextSoft = softBreaks.begin();
        for (int32_t position = 0; position < window.size(); ++position) {
            while (nextSoft != softBreaks.end() && *nextSoft < position)
                ++nextSoft;
            const QChar c = window.at(position);
            if (nextSoft != softBreaks.end() && *nextSoft == position)
                continue;
            if (c == QLatin1Char('\n'))
                append(QLatin1Char('\r'), position);
            append(c, position);
        }
    }

    void append(QChar c, int32_t position)
    {
        text.append(c);
        windowPosition.push_back(position);
    }

    // The first character at or after a window position (0-based).
    int32_t indexOf(int32_t position) const
    {
        return static_cast<int32_t>(std::lower_bound(windowPosition.begin(), windowPosition.end(), position)
            - windowPosition.begin());
    }
};

// One element read from the search text; positions are 1-based, as the token reader counts.
struct Token
{
    int16_t value = 0;
    int32_t first = 0; // its first character
    int32_t behind = 0; // the position behind its last character
    bool shown = false; // read as the ASCII window shows a control character, not as characters
};

// The ASCII window shows a control character by its name ("<CR>"), followed by the character
// itself unless control characters are suppressed (byte 0 as 127; CR and LF never show
// themselves, the line break they end follows their names instead, and a form feed in formatted
// output is a line break). A search for the bytes must find what the window shows, so this
// reading takes a name, with its own character or line break, as the one byte it names. Whether
// names are shown now says nothing about the text already in the window, so both readings are
// tried wherever names appear.
class ShownControlCharacters
{
public:
    // The code whose bracketed name starts at index (0-based), or -1.
    static int16_t nameAt(QStringView text, int32_t index, int32_t &length)
    {
        if (index < 0 || index >= text.size() || text.at(index) != QLatin1Char('<'))
            return -1;
        for (int16_t code = 0; code < 32; ++code) {
            const QString &name = names()[static_cast<std::size_t>(code)];
            if (text.mid(index).startsWith(name)) {
                length = static_cast<int32_t>(name.size());
                return code;
            }
        }
        return -1;
    }

    // The code whose bracketed name ends at index (0-based), or -1.
    static int16_t nameEndingAt(QStringView text, int32_t index)
    {
        if (index < 0 || index >= text.size() || text.at(index) != QLatin1Char('>'))
            return -1;
        for (int16_t code = 0; code < 32; ++code) {
            const QString &name = names()[static_cast<std::size_t>(code)];
            if (index + 1 >= name.size() && text.mid(index + 1 - name.size(), name.size()) == name)
                return code;
        }
        return -1;
    }

    // The element at pos (1-based, at most the text's length), or nothing when only a line break
    // that belongs to the name before it is left.
    static bool read(const QString &text, int32_t pos, Token &token)
    {
        const auto length = static_cast<int32_t>(text.size());
        token.shown = false;
        if (lineBreakOfNameAt(text, pos)) {
            pos += 2; // CR LF, as the search text holds a line break
            token.shown = true;
        }
        if (pos > length)
            return false;
        int32_t nameLength = 0;
        const int16_t named = nameAt(text, pos - 1, nameLength);
        if (named < 0)
            return readCharacter(text, pos, token);
        token.value = named;
        token.first = pos;
        token.behind = pos + nameLength;
        token.shown = true;
        if (named != CR && named != LF && token.behind <= length
            && Common_Function::safeAnsiCode(text.at(token.behind - 1)) == ownCharacter(named))
            ++token.behind;
        return true;
    }

    // One character, one element.
    static bool readCharacter(const QString &text, int32_t pos, Token &token)
    {
        token.first = pos;
        if (!Common_Function::GetSequenceCharacterFromString(
                text, pos, token.value, SequenceRepresentation::ASCII))
            return false;
        token.behind = pos;
        return true;
    }

private:
    static const std::array<QString, 32> &names()
    {
        static const std::array<QString, 32> table = [] {
            std::array<QString, 32> t;
            for (int16_t code = 0; code < 32; ++code)
                t[static_cast<std::size_t>(code)] = Common_Function::controlCharName(code, true);
            return t;
        }();
        return table;
    }

    static int16_t ownCharacter(int16_t code) { return code == 0 ? 127 : code; }

    // A line break at pos that directly follows the name of a CR, LF or form feed is that
    // character's own: no further CR LF.
    static bool lineBreakOfNameAt(const QString &text, int32_t pos)
    {
        if (pos < 2 || pos >= text.size() || text.at(pos - 1) != QLatin1Char('\r')
            || text.at(pos) != QLatin1Char('\n'))
            return false;
        const int16_t before = nameEndingAt(text, pos - 2);
        return before == CR || before == LF || before == FF;
    }
};

// Attempts at matching the pattern from one start, in one reading of the text.
class Search
{
public:
    Search(const QString &text, int32_t representation, const ClSequence &pattern)
        : m_text(text)
        , m_length(static_cast<int32_t>(text.size()))
        , m_representation(representation)
        , m_ascii(representation == SequenceRepresentation::ASCII)
    {
        m_matcher.copyFrom(pattern);
        m_matcher.setNumOfCursors(1);
    }

    struct Attempt
    {
        bool started = false; // a first element was read
        bool complete = false;
        bool shown = false; // the ASCII window's names were read as bytes on the way
        Token first;
        int32_t behind = 0; // behind the last element of a complete match
    };

    // From the element at or after pos; names read as bytes (ASCII only) or as characters.
    Attempt attempt(int32_t pos, bool names)
    {
        Attempt result;
        Token token;
        if (pos > m_length || !read(pos, names, token))
            return result;
        result.started = true;
        result.first = token;
        m_matcher.resetCursors();
        for (;;) {
            result.shown = result.shown || token.shown;
            if (m_matcher.characterMatching(0, token.value)) {
                result.complete = true;
                result.behind = token.behind;
                return result;
            }
            // Outside ASCII the character behind a token is its separator.
            const int32_t next = m_ascii ? token.behind : token.behind + 1;
            if (m_matcher.Cursors(0) == 0 || next > m_length || !read(next, names, token))
                return result;
        }
    }

private:
    bool read(int32_t pos, bool names, Token &token) const
    {
        if (names)
            return ShownControlCharacters::read(m_text, pos, token);
        token.shown = false;
        if (m_ascii)
            return ShownControlCharacters::readCharacter(m_text, pos, token);
        if (!Common_Function::GetSequenceCharacterFromString(m_text, pos, token.value, m_representation))
            return false;
        token.behind = pos;
        token.first = pos - Common_Function::digitsPerCharacter(m_representation);
        return true;
    }

    const QString &m_text;
    const int32_t m_length;
    const int32_t m_representation;
    const bool m_ascii;
    ClSequence m_matcher;
};

} // namespace

namespace CommWindowFind {

std::optional<Match> findSequence(const QString &text, std::span<const int32_t> softBreaks,
    int32_t representation, const ClSequence &pattern, int32_t startPosition)
{
    const SearchText search(text, softBreaks);
    const auto length = static_cast<int32_t>(search.text.size());
    const bool ascii = representation == SequenceRepresentation::ASCII;
    Search attempts(search.text, representation, pattern);

    // Every element starts an attempt of its own; in ASCII that is every character.
    int32_t i = search.indexOf(std::max(startPosition, 0)) + 1;
    while (i <= length) {
        Search::Attempt attempt = attempts.attempt(i, ascii);
        // Without a name on the way the second reading would read the same.
        if (ascii && !attempt.complete && (attempt.shown || !attempt.started))
            attempt = attempts.attempt(i, false);
        if (!attempt.started)
            break;
        if (attempt.complete) {
            // From the first character of the first element to the last of the last.
            const int32_t first = search.windowPosition[static_cast<std::size_t>(attempt.first.first - 1)];
            const int32_t last = search.windowPosition[static_cast<std::size_t>(attempt.behind - 2)];
            return Match { first, last + 1 - first };
        }
        i = ascii ? i + 1 : attempt.first.behind + 1;
    }
    return std::nullopt;
}

} // namespace CommWindowFind
