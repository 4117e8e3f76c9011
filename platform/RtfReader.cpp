/*
 * Parses RTF bytes in one forward pass into paragraphs of formatted runs. run() hands each byte to
 * the group, escape or plain text handling, which share the read position and the current group
 * state. Decoded characters gather in a pending text that flushText() appends as a run before the
 * format, group or paragraph changes. The font and colour tables are collected on the way and
 * looked up at each flush, so they must come before the text that uses them. Malformed input ends
 * the parse with an empty content and an error text.
 */
#include "platform/RtfReader.h"

#include "platform/AnsiCodePage.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace RtfReader {
namespace {

// Parameters are capped here while their digits are read, so value * 10 plus a digit stays far
// inside int64_t however many digits follow.
constexpr int64_t parameterLimit = 1000000000;
constexpr int32_t maximumFallback = 16;
constexpr int32_t maximumHalfPoints = 3276;

// Where decoded characters go: into the content, into a font's name, nowhere except that a
// semicolon ends a colour, or nowhere at all.
enum class Destination { text, fontTable, colourTable, skipped };

// What a group inherits from the group around it.
struct GroupState
{
    Destination destination = Destination::text;
    int64_t font = -1; // -1: the default font
    int32_t halfPoints = 0;
    int64_t colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int32_t fallbackCount = 1;
};

// Destinations the reader does not show: tables it has no use for, page furniture, pictures
// and embedded objects. Groups marked "\*" are skipped too.
bool isSkippedDestination(QByteArrayView word)
{
    static const std::array<QByteArrayView, 30> skipped { "annotation", "atnid", "author", "buptim",
        "colorschememapping", "comment", "creatim", "datastore", "doccomm", "filetbl", "footer", "footerf",
        "footerl", "footerr", "footnote", "header", "headerf", "headerl", "headerr", "info", "latentstyles",
        "listoverridetable", "listtable", "object", "objdata", "pict", "revtbl", "rsidtbl", "stylesheet",
        "themedata" };
    return std::find(skipped.begin(), skipped.end(), word) != skipped.end();
}

// The character a control word stands for, as in "\\tab" or "\\emdash".
std::optional<QChar> symbolOfWord(QByteArrayView word)
{
    static const std::array<std::pair<QByteArrayView, char16_t>, 10> symbols { { { "line", 0x2028 },
        { "tab", '\t' }, { "emdash", 0x2014 }, { "endash", 0x2013 }, { "bullet", 0x2022 },
        { "lquote", 0x2018 }, { "rquote", 0x2019 }, { "ldblquote", 0x201C }, { "rdblquote", 0x201D },
        { "emspace", 0x2003 } } };
    for (const auto &[name, symbol] : symbols) {
        if (name == word)
            return QChar(symbol);
    }
    return std::nullopt;
}

class Parser
{
public:
    explicit Parser(QByteArrayView input)
        : m_in(input)
    {
    }

    Result run();

private:
    // Thrown by fail() and caught in run(), so it does not leave the parser.
    struct Failure
    {
        QString text;
    };

    [[noreturn]] void fail(const QString &text) const { throw Failure { text }; }

    bool atEnd() const { return m_pos >= m_in.size(); }
    // Must not be called at the end of the input; callers test atEnd() first.
    char peek() const { return m_in[m_pos]; }

    void openGroup();
    void closeGroup();
    void escape();
    void controlWord();
    void applyWord(QByteArrayView word, std::optional<int64_t> parameter);
    void hexEscape();
    void skipBinary(std::optional<int64_t> length);
    // literal: written as an escape, so never a table's separator.
    void character(QChar character, bool literal = false);
    void rawByte(char byte);
    void flushText();
    void endTableEntry();
    RtfRunFormat currentFormat() const;

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    // The states to go back to, one for each open group; the state in force is m_state.
    std::vector<GroupState> m_groups;
    GroupState m_state;
    bool m_ended = false;
    int32_t m_fallbackToSkip = 0;

    RtfContent m_content;
    // Characters not yet in m_content, all of them in the format of m_state. Whatever changes that
    // format has to call flushText() first.
    QString m_pendingText;

    int64_t m_defaultFont = 0;
    int64_t m_tableFont = 0;
    // Kept outside the group state, so a font's name survives a group nested inside its entry.
    QString m_tableText;
    QHash<int64_t, QString> m_fonts;
    // The parts of the colour entry being read; -1 marks a part that was not given.
    std::array<int32_t, 3> m_rgb { -1, -1, -1 };
    // The position in the list is the number that \cf uses.
    std::vector<std::optional<uint32_t>> m_colours;
};

Result Parser::run()
{
    if (m_in.size() > maximumSize)
        return { RtfContent {},
            QStringLiteral("The RTF text is larger than %1 MB.").arg(maximumSize / (1024 * 1024)) };
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n'))
        ++m_pos;
    // This also makes the first byte of the loop open a group, so closeGroup() always finds a
    // state to take back.
    if (!m_in.sliced(m_pos).startsWith("{\\rtf"))
        return { RtfContent {}, QStringLiteral("This is not an RTF text.") };
    try {
        // Stops at the brace that closes the outermost group; bytes after it are ignored.
        while (!atEnd() && !m_ended) {
            const char byte = m_in[m_pos++];
            if (byte == '{')
                openGroup();
            else if (byte == '}')
                closeGroup();
            else if (byte == '\\')
                escape();
            else
                rawByte(byte);
        }
        if (!m_ended)
            fail(QStringLiteral("The RTF text ends before its groups are closed."));
    } catch (const Failure &failure) {
        return { RtfContent {}, failure.text };
    }
    return { std::move(m_content), QString() };
}

void Parser::openGroup()
{
    flushText();
    // Tested before the push, so there are never more than maximumDepth saved states.
    if (static_cast<int32_t>(m_groups.size()) >= maximumDepth)
        fail(QStringLiteral("The RTF text nests its groups more than %1 deep.").arg(maximumDepth));
    m_groups.push_back(m_state);
    m_fallbackToSkip = 0;
}

void Parser::closeGroup()
{
    // Has to come before the outer state returns: in "{\b x}" the x is bold only while the inner
    // state is in force.
    flushText();
    // A font entry may end with its group instead of a semicolon.
    if (m_state.destination == Destination::fontTable && !m_tableText.trimmed().isEmpty())
        endTableEntry();
    m_state = m_groups.back();
    m_groups.pop_back();
    m_fallbackToSkip = 0;
    m_ended = m_groups.empty();
}

void Parser::escape()
{
    if (atEnd())
        fail(QStringLiteral("The RTF text ends inside an escape."));
    const char next = peek();
    if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
        // The letter is still unread, as controlWord() takes the word from its first letter.
        controlWord();
        return;
    }
    ++m_pos;
    switch (next) {
    case '\\':
    case '{':
    case '}':
        character(QLatin1Char(next));
        break;
    case '\'':
        hexEscape();
        break;
    case '~':
        character(QChar(0x00A0));
        break;
    case '_':
        character(QChar(0x2011));
        break;
    case '*':
        flushText();
        // Holds until the group closes and its outer state returns; groups opened inside inherit
        // it.
        m_state.destination = Destination::skipped;
        break;
    case '\r':
    case '\n':
        // A backslash at the end of a line is a paragraph break. With CR LF the LF is left for
        // rawByte(), which drops it, so there is one break and not two.
        applyWord("par", std::nullopt);
        break;
    default:
        break; // optional hyphens, formula and index marks show nothing
    }
}

void Parser::hexEscape()
{
    auto digit = [this](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        fail(QStringLiteral("The RTF text has a broken \\' escape at byte %1.").arg(m_pos));
    };
    if (m_pos + 2 > m_in.size())
        fail(QStringLiteral("The RTF text ends inside an escape."));
    const int high = digit(m_in[m_pos]);
    const int low = digit(m_in[m_pos + 1]);
    m_pos += 2;
    // The whole escape counts as one substitute character. Its digits are checked even when it is
    // dropped.
    if (m_fallbackToSkip > 0) {
        --m_fallbackToSkip;
        return;
    }
    // \'e9 gives 14 * 16 + 9 = 233, which the code page maps to a character. As a literal, \'3b
    // puts a semicolon into a font's name instead of ending the entry.
    character(AnsiCodePage::character(static_cast<uint8_t>(high * 16 + low)), true);
}

// Reads the letters, an optional number and one delimiting space: "\fs24 x" applies fs with 24 and
// leaves "x" as text.
void Parser::controlWord()
{
    const qsizetype start = m_pos;
    while (!atEnd() && ((peek() >= 'a' && peek() <= 'z') || (peek() >= 'A' && peek() <= 'Z')))
        ++m_pos;
    const QByteArrayView word = m_in.sliced(start, m_pos - start);
    std::optional<int64_t> parameter;
    // A minus belongs to the word only when a digit follows; otherwise it stays in the input as
    // text.
    const bool negative = !atEnd() && peek() == '-' && m_pos + 1 < m_in.size() && m_in[m_pos + 1] >= '0'
        && m_in[m_pos + 1] <= '9';
    if (negative)
        ++m_pos;
    if (!atEnd() && peek() >= '0' && peek() <= '9') {
        int64_t value = 0;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            value = std::min(parameterLimit, value * 10 + (peek() - '0'));
            ++m_pos;
        }
        parameter = negative ? -value : value;
    }
    // Only one space is part of the word; a second one is text.
    if (!atEnd() && peek() == ' ')
        ++m_pos;
    applyWord(word, parameter);
}

void Parser::applyWord(QByteArrayView word, std::optional<int64_t> parameter)
{
    // Handled before the test for skipped groups, because binary data may hold braces and
    // backslashes that must not be parsed there either.
    if (word == "bin") {
        skipBinary(parameter);
        return;
    }
    if (word == "u") {
        if (m_state.destination != Destination::skipped) {
            int64_t unit = parameter.value_or(0);
            // The parameter is a signed 16-bit number, so units above 32767 are written as
            // negative: -3913 stands for 61623.
            if (unit < 0)
                unit += 65536;
            if (unit > 0 && unit <= 0xFFFF)
                character(QChar(static_cast<char16_t>(unit)));
            else if (unit != 0)
                character(QChar::ReplacementCharacter);
        }
        m_fallbackToSkip = m_state.fallbackCount;
        return;
    }
    // The pending text was written before this word and must get the format that held until now.
    flushText();
    m_fallbackToSkip = 0;
    // A word without a number counts as 1, so \b switches bold on and \b0 switches it off.
    const int64_t value = parameter.value_or(1);
    const bool on = value != 0;
    // Nothing inside a skipped group can start another destination or change the format; only the
    // end of the group leads out.
    if (m_state.destination == Destination::skipped)
        return;
    if (word == "fonttbl") {
        m_state.destination = Destination::fontTable;
    } else if (word == "colortbl") {
        m_state.destination = Destination::colourTable;
    } else if (isSkippedDestination(word)) {
        m_state.destination = Destination::skipped;
    } else if (word == "deff") {
        m_defaultFont = value;
    } else if (word == "f") {
        (m_state.destination == Destination::fontTable ? m_tableFont : m_state.font) = value;
    } else if (word == "red" || word == "green" || word == "blue") {
        m_rgb[word == "red"       ? 0
                : word == "green" ? 1
                                  : 2]
            = static_cast<int32_t>(std::clamp<int64_t>(value, 0, 255));
    } else if (word == "fs") {
        m_state.halfPoints = static_cast<int32_t>(std::clamp<int64_t>(value, 1, maximumHalfPoints));
    } else if (word == "cf") {
        m_state.colour = value;
    } else if (word == "b") {
        m_state.bold = on;
    } else if (word == "i") {
        m_state.italic = on;
    } else if (word == "ul") {
        m_state.underline = on;
    } else if (word == "ulnone") {
        m_state.underline = false;
    } else if (word == "plain") {
        // Resets the character format but keeps the destination and the fallback count, which are
        // not part of it.
        m_state = GroupState { m_state.destination, -1, 0, 0, false, false, false, m_state.fallbackCount };
    } else if (word == "uc") {
        m_state.fallbackCount = static_cast<int32_t>(std::clamp<int64_t>(value, 0, maximumFallback));
    } else if (word == "par" || word == "page" || word == "sect") {
        if (m_state.destination == Destination::text)
            m_content.newParagraph();
    } else if (const std::optional<QChar> symbol = symbolOfWord(word)) {
        character(*symbol, true);
    }
}

void Parser::skipBinary(std::optional<int64_t> length)
{
    const int64_t count = length.value_or(0);
    // Compares with the bytes that are left rather than adding to m_pos, so a huge length can
    // neither overflow nor move past the end.
    if (count < 0 || count > m_in.size() - m_pos)
        fail(QStringLiteral("The RTF text ends inside binary data."));
    m_pos += static_cast<qsizetype>(count);
}

void Parser::rawByte(char byte)
{
    // Line breaks in the source are only layout and do not use up a substitute character.
    if (byte == '\r' || byte == '\n')
        return;
    if (m_fallbackToSkip > 0) {
        --m_fallbackToSkip;
        return;
    }
    const auto code = static_cast<uint8_t>(byte);
    // Of the bytes below 0x20 only the tab is text.
    if (code == '\t' || code >= 0x20)
        character(AnsiCodePage::character(code));
}

void Parser::character(QChar character, bool literal)
{
    switch (m_state.destination) {
    case Destination::text:
        m_pendingText += character;
        break;
    case Destination::fontTable:
        if (character == QLatin1Char(';') && !literal)
            endTableEntry();
        else
            m_tableText += character;
        break;
    case Destination::colourTable:
        // The colour's parts arrive as control words, so the semicolon is the only character that
        // matters here.
        if (character == QLatin1Char(';') && !literal)
            endTableEntry();
        break;
    case Destination::skipped:
        break;
    }
}

void Parser::endTableEntry()
{
    if (m_state.destination == Destination::fontTable) {
        // A number defined twice keeps its last name.
        m_fonts.insert(m_tableFont, m_tableText.trimmed());
        m_tableText.clear();
        return;
    }
    // An entry with no part at all, usually the first, as in "{\colortbl;\red255;}".
    if (m_rgb == std::array<int32_t, 3> { -1, -1, -1 }) {
        m_colours.push_back(std::nullopt); // the automatic colour
    } else {
        // A part that is missing beside a given one counts as 0, so "\red255;" gives 0xFF0000.
        const auto part = [this](int index) { return static_cast<uint32_t>(std::max(0, m_rgb[index])); };
        m_colours.push_back(part(0) << 16 | part(1) << 8 | part(2));
    }
    // The next entry starts with no part given, or it would inherit this colour.
    m_rgb = { -1, -1, -1 };
}

void Parser::flushText()
{
    if (m_pendingText.isEmpty())
        return;
    m_content.append(m_pendingText, currentFormat());
    m_pendingText.clear();
}

RtfRunFormat Parser::currentFormat() const
{
    RtfRunFormat format;
    // The default font leaves the family empty, and so does a number that the font table lacks.
    if (m_state.font >= 0 && m_state.font != m_defaultFont)
        format.fontFamily = m_fonts.value(m_state.font);
    format.halfPoints = m_state.halfPoints;
    // Number 0, negative numbers and numbers past the table leave the automatic colour.
    if (m_state.colour > 0 && m_state.colour < static_cast<int64_t>(m_colours.size()))
        format.colour = m_colours[static_cast<size_t>(m_state.colour)];
    format.bold = m_state.bold;
    format.italic = m_state.italic;
    format.underline = m_state.underline;
    return format;
}

} // namespace

// Each call uses a new Parser, since the position, tables and content of one run are not reset.
Result read(QByteArrayView rtf)
{
    return Parser(rtf).run();
}

} // namespace RtfReader
