#include "sequence/ClSequence.h"

#include "platform/AnsiCodePage.h"
#include "sequence/ClSequenceError.h"
#include "sequence/Common_Function.h"
#include "sequence/SequenceCodec.h"

#include <QStringList>
#include <array>
#include <vector>

namespace {

constexpr int32_t noSeparator = -2;
constexpr int32_t mixedSeparators = -1;

bool isDigitOfRepresentation(int32_t representation, int32_t code)
{
    switch (representation) {
    case SequenceRepresentation::HEX:
        return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'F') || (code >= 'a' && code <= 'f');
    case SequenceRepresentation::Decimal:
        return code >= '0' && code <= '9';
    case SequenceRepresentation::Binary:
        return code == '0' || code == '1';
    default:
        return true;
    }
}

bool isLetterOrDigit(int32_t code)
{
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// The one character that separates the tokens of a line, noSeparator when the line is a run of
// digits, mixedSeparators when blanks, special tokens or several separators are mixed. A
// letter that is no digit of the representation only breaks a run of digits.
int32_t detectTokenSeparator(int32_t representation, const std::vector<int16_t> &codes)
{
    int32_t result = noSeparator;
    bool previousWasDigit = true;
    for (std::size_t i = 0; i < codes.size() && result != mixedSeparators; ++i) {
        const int32_t c = codes[i];
        if (isDigitOfRepresentation(representation, c)) {
            previousWasDigit = true;
            continue;
        }
        if (!isLetterOrDigit(c)) {
            if (previousWasDigit && result == noSeparator) {
                // The last character never becomes the separator.
                if (i + 1 < codes.size())
                    result = c;
            } else if (result != c || !previousWasDigit) {
                result = mixedSeparators;
            }
        }
        previousWasDigit = false;
    }
    return result;
}

// Reads one line of HEX, Decimal or Binary text into the target after what earlier lines gave.
class LineParser
{
public:
    LineParser(ClSequence &target, int32_t representation, int32_t maxSequenceSize)
        : m_target(target)
        , m_representation(representation)
        , m_maxSequenceSize(maxSequenceSize)
        , m_width(Common_Function::digitsPerCharacter(representation))
    {
    }

    void parseLine(const QString &line)
    {
        const QString part = Common_Function::trimBlanks(line.toUpper());
        if (part.isEmpty())
            return;
        std::vector<int16_t> codes;
        codes.reserve(static_cast<std::size_t>(part.size()));
        for (const QChar ch : part)
            codes.push_back(Common_Function::safeAnsiCode(ch));
        int32_t separator = detectTokenSeparator(m_representation, codes);
        if (separator == noSeparator && part.size() % m_width == 0 && !readChunks(part))
            separator = mixedSeparators;
        if (separator >= 0)
            readSeparated(part, codes, separator);
        else if (separator == mixedSeparators)
            scanTokens(part);
    }

    bool truncated() const { return m_truncated; }
    // False, and truncated from now on, when the sequence is full.
    bool append(int16_t value)
    {
        if (m_target.size() >= m_maxSequenceSize) {
            m_truncated = true;
            return false;
        }
        m_target.appendCharacter(value);
        return true;
    }

private:
    // Fixed-width chunks; at the first invalid one the line's elements are taken back.
    bool readChunks(const QString &part)
    {
        const int32_t lineStart = m_target.size();
        for (qsizetype at = 0; at < part.size(); at += m_width) {
            const int16_t value
                = Common_Function::readCharacterValue(part.mid(at, m_width), m_representation);
            if (value == -1) {
                if (m_target.size() > lineStart)
                    m_target.deletePart(lineStart, m_target.size() - 1);
                return false;
            }
            append(value);
        }
        return true;
    }

    void readSeparated(const QString &part, const std::vector<int16_t> &codes, int32_t separator)
    {
        qsizetype tokenStart = 0;
        for (qsizetype i = 0; i <= part.size(); ++i) {
            const bool atEnd = i == part.size();
            if (!atEnd && codes[static_cast<std::size_t>(i)] != separator)
                continue;
            // A separator at the very end adds no further token.
            if (atEnd && tokenStart == part.size())
                return;
            const int16_t value
                = Common_Function::readCharacterValue(part.mid(tokenStart, i - tokenStart), m_representation);
            if (value != -1 && !append(value))
                return; // the sequence is full: the rest of the line is dropped
            tokenStart = i + 1;
        }
    }

    void scanTokens(const QString &part)
    {
        const auto length = static_cast<int32_t>(part.size());
        int32_t pos = 1;
        int16_t value = 0;
        while (pos <= length && !m_truncated) {
            if (!Common_Function::GetSequenceCharacterFromString(part, pos, value, m_representation))
                return;
            append(value);
            if (pos > length)
                return;
            ++pos; // the character after a token is its separator
        }
    }

    ClSequence &m_target;
    const int32_t m_representation;
    const int32_t m_maxSequenceSize;
    const int32_t m_width;
    bool m_truncated = false;
};

} // namespace

QString ClSequence::getSeqRepresentation(int32_t representation, bool Separator) const
{
    return Common_Function::seqArrayToText(representation, m_elements, Separator);
}

QString ClSequence::getSeqPrintText(int32_t representation) const
{
    QStringList texts;
    texts.reserve(m_size);
    for (int32_t i = 0; i < m_size; ++i) {
        const std::array<SequenceElement, 2> single = { m_elements[i], sequenceEndMarker };
        texts.append(Common_Function::seqArrayToText(representation, single, true));
    }
    return texts.join(QStringLiteral(" | "));
}

QString ClSequence::getClipboardText(int32_t representation) const
{
    return getSeqRepresentation(representation, representation != SequenceRepresentation::ASCII);
}

QString ClSequence::getRawASCII() const
{
    QString text;
    for (int32_t i = 0; i < m_size; ++i) {
        if (m_elements[i] >= 0)
            text += AnsiCodePage::character(static_cast<uint8_t>(m_elements[i]));
    }
    return text;
}

bool ClSequence::parseText(int32_t representation, const QString &sourceText, int32_t maxSequenceSize)
{
    // Without a digit count the text could not be cut into tokens at all.
    if (!SequenceRepresentation::isValid(representation))
        ClSequenceError::raise(
            Common_Function::illegalValueError, QStringLiteral("parseText: Illegal representation"));
    clear();
    LineParser parser(*this, representation, maxSequenceSize);
    if (representation == SequenceRepresentation::ASCII) {
        for (const QChar ch : sourceText)
            parser.append(Common_Function::safeAnsiCode(ch));
        return parser.truncated();
    }
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i <= sourceText.size(); ++i) {
        if (i < sourceText.size() && sourceText.at(i) != QLatin1Char('\r')
            && sourceText.at(i) != QLatin1Char('\n'))
            continue;
        parser.parseLine(sourceText.mid(lineStart, i - lineStart));
        lineStart = i + 1;
    }
    return parser.truncated();
}
