#include "display/CommWindowFind.h"

#include "sequence/ClSequence.h"
#include "sequence/Common_Function.h"
#include "sequence/SequenceCodec.h"

#include <algorithm>

namespace {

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

} // namespace

namespace CommWindowFind {

std::optional<Match> findSequence(const QString &text, std::span<const int32_t> softBreaks,
    int32_t representation, const ClSequence &pattern, int32_t startPosition)
{
    const SearchText search(text, softBreaks);
    const QString &t = search.text;
    const auto length = static_cast<int32_t>(t.size());
    const bool ascii = representation == SequenceRepresentation::ASCII;
    const int32_t width = Common_Function::digitsPerCharacter(representation);
    ClSequence matcher;
    matcher.copyFrom(pattern);
    matcher.setNumOfCursors(1);

    // Positions from here on are 1-based, as the token reader counts.
    int32_t i = search.indexOf(std::max(startPosition, 0)) + 1;
    while (i <= length) {
        int16_t value = 0;
        if (!Common_Function::GetSequenceCharacterFromString(t, i, value, representation))
            break;
        const int32_t begin = i - width;
        int32_t j = i;
        matcher.resetCursors();
        for (;;) {
            if (matcher.characterMatching(0, value)) {
                // From the first character of the first token to the last of the last.
                const int32_t first = search.windowPosition[static_cast<std::size_t>(begin - 1)];
                const int32_t last = search.windowPosition[static_cast<std::size_t>(j - 2)];
                return Match { first, last + 1 - first };
            }
            if (!ascii)
                ++j; // the separator behind the token
            if (matcher.Cursors(0) == 0 || j > length
                || !Common_Function::GetSequenceCharacterFromString(t, j, value, representation))
                break;
        }
        if (!ascii)
            ++i;
    }
    return std::nullopt;
}

} // namespace CommWindowFind
