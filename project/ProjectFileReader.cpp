/*
 * Reads a project file line by line into communication settings and two sequence lists. The parser
 * checks the header, then hands each keyword line to the reader of its block, which takes the
 * value lines that the file's version defines. The first error ends the read as an exception that
 * run catches; the finished records are kept, the unfinished one is kept or dropped, and the
 * answers are mapped in either case. m_openRecord and m_recordUsable carry that decision, so the
 * record readers have to change them in step with their reading.
 */
#include "project/ProjectFileReader.h"

#include "project/CommSettingsTextForms.h"
#include "project/ProjectFileKeywords.h"
#include "project/ProjectFileNumbers.h"
#include "sequence/SequenceCodec.h"
#include "sequence/modSequenceManagement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ProgramSettings {

namespace {

// The value must already fit SequenceElement, because casting a double outside its range is
// undefined; the caller tests that first.
bool isElementValue(double value)
{
    return (value >= 0 && value <= 255) || SpecialCharacter::isSpecial(static_cast<SequenceElement>(value));
}

} // namespace

// Splits the text at "|" and rounds each piece, so "65|13" gives the elements 65 and 13. A blank
// text is an empty sequence and no error, but a blank piece between two bars reads as 0. One bad
// piece rejects the whole text and sets reason.
std::optional<std::vector<SequenceElement>> parseLegacySequence(const QString &text, QString &reason)
{
    std::vector<SequenceElement> elements;
    if (text.trimmed().isEmpty())
        return elements;
    for (const QString &piece : text.split(QLatin1Char('|'))) {
        const double value = std::nearbyint(double(ProjectFileNumbers::leadingNumber(piece)));
        // An oversized number arrives as an infinity and is refused here, before any cast.
        if (!(value >= std::numeric_limits<SequenceElement>::min()
                && value <= std::numeric_limits<SequenceElement>::max())
            || !isElementValue(value)) {
            reason = QStringLiteral("The sequence holds the value %1, which is neither a byte (0 to 255) "
                                    "nor a special character.")
                         .arg(piece.trimmed());
            return std::nullopt;
        }
        elements.push_back(static_cast<SequenceElement>(value));
    }
    return elements;
}

} // namespace ProgramSettings

namespace ProjectFileReader {

namespace {

namespace Keyword = ProjectFileKeywords;

// Ends the read; caught once, in read().
struct Failure
{
    Error error;
};

// Value ranges of the settings and record fields that the program cannot use outside them.
struct Range
{
    // Completes the message of a refused value, as in "The value 7 of the parity is outside 0 to
    // 4."
    const char *what;
    int32_t lowest;
    int32_t highest;
};
constexpr Range commTypeRange { "the communication mode", 0, 1 };
constexpr Range parityRange { "the parity", 0, 4 };
constexpr Range parityErrorCharRange { "the parity error character", 0, 255 };
constexpr Range dataBitsRange { "the data bits", 0, 4 };
constexpr Range stopBitsRange { "the stop bits", 0, 2 };
constexpr Range contentFilterRange { "the display filter", 0, 3 };
constexpr Range validationRange { "the checksum validation", 0, 2 };

// Serves a single read, because run moves the result out at its end. The file and the options are
// held by reference and have to outlive the parser.
class Parser
{
public:
    Parser(ClInputFile &file, const Options &options)
        : m_file(file)
        , m_options(options)
    {
        // The result starts from the caller's values, so a setting that the file does not hold, or
        // that an import passes over, stays as it was.
        m_result.content.commSettings = options.commSettings;
        m_result.content.commDisplayMode = options.commDisplayMode;
    }

    Result run()
    {
        try {
            readHeader();
            while (!m_file.EndOfFile())
                dispatch(*m_file.ReadInfo());
        } catch (const Failure &failure) {
            // The error stands beside the records read before it, so a result with an error can
            // still hold usable content.
            m_result.error = failure.error;
            dropUnfinishedRecord();
        }
        // Needed after an error too, or the kept records would have no list positions as answers.
        // It has to follow dropUnfinishedRecord, which brings the receive records and
        // m_fileAnswers to the same length.
        mapAnswers();
        m_result.lineFeedLineEnds = m_file.sawLoneLineFeed();
        return std::move(m_result);
    }

private:
    // Names the line last read; failOnLine serves errors that are found only after further lines
    // were read.
    [[noreturn]] void fail(const QString &reason, Error::Kind kind = Error::Kind::notReadable)
    {
        failOnLine(m_file.lineNumber(), reason, kind);
    }

    [[noreturn]] static void failOnLine(
        int line, const QString &reason, Error::Kind kind = Error::Kind::notReadable)
    {
        throw Failure { Error { kind, line, reason } };
    }

    // For lines that a block must have: here the end of the file is an error, while between blocks
    // it simply ends the read.
    QString nextLine()
    {
        const std::optional<QString> line = m_file.ReadInfo();
        if (!line)
            fail(QStringLiteral("The file ends inside the %1 block.").arg(m_block));
        return *line;
    }

    void skipLines(int count)
    {
        for (int i = 0; i < count; ++i)
            nextLine();
    }

    template <typename T> T readInteger()
    {
        const QString line = nextLine();
        if (const std::optional<T> value = ProgramSettings::settingInteger<T>(line))
            return *value;
        // This second parse only chooses the message: 40000 read as int16_t is a number out of
        // range, "abc" is none.
        if (ProgramSettings::settingNumber(line)) {
            fail(QStringLiteral("The number %1 is outside %2 to %3.")
                     .arg(line.trimmed())
                     .arg(std::numeric_limits<T>::min())
                     .arg(std::numeric_limits<T>::max()));
        }
        fail(QStringLiteral("\"%1\" is not a number.").arg(line));
    }

    int32_t readInRange(const Range &range)
    {
        const int32_t value = readInteger<int32_t>();
        if (value < range.lowest || value > range.highest) {
            fail(QStringLiteral("The value %1 of %2 is outside %3 to %4.")
                     .arg(value)
                     .arg(QLatin1String(range.what))
                     .arg(range.lowest)
                     .arg(range.highest));
        }
        return value;
    }

    // A text after a keyword and one blank; empty when the line holds no more than that.
    QString readPrefixed(const QString &keyword)
    {
        // The line is used up whether or not it begins with the keyword, and one that does not
        // gives an empty text, not an error. The character behind the keyword is skipped
        // unchecked.
        const QString line = nextLine();
        if (line.size() > keyword.size() + 1 && line.startsWith(keyword))
            return line.mid(keyword.size() + 1);
        return QString();
    }

    void readHeader()
    {
        // Set by hand, since dispatch has not run yet and nextLine names the block in its message.
        m_block = Keyword::version;
        const std::optional<QString> first = m_file.ReadInfo();
        if (!first)
            fail(QStringLiteral("The file is empty."));
        if (first->trimmed() != Keyword::version)
            fail(QStringLiteral("The file does not begin with \"VERSION\"; it is no project file."));
        const int16_t version = readInteger<int16_t>();
        if (version < ProjectFileVersion::oldest || version > ProjectFileVersion::newest) {
            fail(QStringLiteral("Version %1 is not a project file version this program knows.").arg(version),
                Error::Kind::unknownVersion);
        }
        m_result.version = version;
        if (m_options.readSettings) {
            // A file may lack the blocks for these three, and then the caller's aliases and level
            // would pass into the opened project.
            m_result.content.commSettings.ChannelAliasA.clear();
            m_result.content.commSettings.ChannelAliasB.clear();
            m_result.content.commSettings.WendelTapSignalingLevel = 0;
        }
    }

    // A line that matches nothing is ignored, so blank lines and unknown blocks are passed over.
    // Separate channel texts count only in version 7: from 8 on they stand inside the
    // communication settings, and before 7 the channels are plain numbers there. In any other
    // version the keyword is ignored and the two lines after it are tried as keywords themselves.
    void dispatch(const QString &line)
    {
        m_block = line;
        if (line == Keyword::send)
            readSend();
        else if (line == Keyword::receive)
            readReceive();
        else if (line == Keyword::commSettings)
            readCommSettings();
        else if (line == Keyword::commDisplay)
            readSettingsBlock(
                1, [this] { m_result.content.commDisplayMode = readInRange(contentFilterRange); });
        else if (line == Keyword::commChannels && m_result.version == 7)
            readSettingsBlock(2, [this] { readChannelTexts(); });
        else if (line == Keyword::wendelTap)
            readSettingsBlock(1, [this] { settings().WendelTapSignalingLevel = readInteger<int32_t>(); });
        else if (line == Keyword::channelAlias)
            readSettingsBlock(2, [this] { readAliases(); });
    }

    CommSettingsRecord &settings() { return m_result.content.commSettings; }

    // Reads a settings block when opening; an import passes over its value lines, so that none
    // of them is taken for a keyword.
    template <typename ReadBlock> void readSettingsBlock(int valueLines, ReadBlock readBlock)
    {
        if (m_options.readSettings)
            readBlock();
        else
            skipLines(valueLines);
    }

    void readChannelTexts()
    {
        settings().CommChannelA = nextLine();
        settings().CommChannelB = nextLine();
    }

    void readAliases()
    {
        settings().ChannelAliasA = nextLine();
        settings().ChannelAliasB = nextLine();
    }

    // Has to agree with what readCommSettingsValues reads, or an import would go on in the middle
    // of the block. Versions 4 and 5 have 8 lines: mode, two channels, speed, parity, error
    // character, data bits and stop bits. Flow control makes it 9 from version 6 on; the channels
    // take two lines both as numbers and as texts.
    int commSettingsValueLines() const
    {
        const int16_t version = m_result.version;
        return version <= 3 ? 0 : version <= 5 ? 8 : 9;
    }

    void readCommSettings()
    {
        readSettingsBlock(commSettingsValueLines(), [this] { readCommSettingsValues(); });
        // Before version 7 the settings block sets the filter to 0 instead of keeping the
        // caller's; a display block further down can still change it.
        if (m_options.readSettings && m_result.version < 7)
            m_result.content.commDisplayMode = 0;
    }

    void readCommSettingsValues()
    {
        const int16_t version = m_result.version;
        if (version <= 3)
            return;
        // Fields are set as they are read, so an error halfway leaves the earlier ones already
        // changed in the result.
        CommSettingsRecord &record = settings();
        record.CommType = readInRange(commTypeRange);
        if (version >= 8) {
            readChannelTexts();
        } else {
            // Before version 8 the file holds numbers: 3 becomes "COM3".
            record.CommChannelA = ProgramSettings::comPortName(readInteger<int16_t>());
            record.CommChannelB = ProgramSettings::comPortName(readInteger<int16_t>());
        }
        // Needs no range check of its own, because parseBaudRate brings any text into 0 to
        // 99999999.
        record.CommSpeed = ProgramSettings::parseBaudRate(nextLine());
        record.CommParity = readInRange(parityRange);
        record.CommParErrChar = static_cast<uint8_t>(readInRange(parityErrorCharRange));
        record.CommDataBits = readInRange(dataBitsRange);
        record.CommStopBits = readInRange(stopBitsRange);
        // Versions 4 and 5 have no such line and keep the caller's flow control.
        if (version >= 6)
            record.CommFlowControl = ProgramSettings::flowControlFromCode(nextLine());
    }

    bool isLegacy() const { return m_result.version <= 5; }

    // A sequence line and the number of the line it stands on.
    struct SequenceLine
    {
        QString text;
        int line = 0;
    };

    // The number is taken along because the text is decoded only after further lines were read,
    // when the file would already name a later line in an error.
    SequenceLine readSequenceLine()
    {
        QString text = nextLine();
        return { std::move(text), m_file.lineNumber() };
    }

    // Fills sequence from the line's text; what does not fit or may not stand in this list is
    // dropped and noted.
    void readSequence(
        ClSequence &sequence, const SequenceLine &source, const QString &allowedSpecialCharacters)
    {
        const QString &text = source.text;
        if (isLegacy()) {
            // Legacy files keep every special character they hold: they come from program
            // generations whose sequences this one runs as they were.
            QString reason;
            std::optional<std::vector<SequenceElement>> elements
                = ProgramSettings::parseLegacySequence(text, reason);
            if (!elements)
                failOnLine(source.line, reason);
            // Cut before the end marker is added, so the marker neither counts towards the limit
            // nor gets lost: with a limit of 4, six elements become four and the marker.
            if (static_cast<int32_t>(elements->size()) > m_options.longestSequence) {
                elements->resize(static_cast<std::size_t>(m_options.longestSequence));
                m_result.truncated = true;
            }
            elements->push_back(sequenceEndMarker);
            sequence.setSequence(*elements);
            return;
        }
        if (sequence.parseText(SequenceRepresentation::HEX, text, m_options.longestSequence))
            m_result.truncated = true;
        // Follows the parse and so sees only the elements that were kept. Neither loss ends the
        // read; each just sets its flag.
        if (sequence.filterSpecialCharacters(allowedSpecialCharacters))
            m_result.unsupportedFound = true;
    }

    // A name as long as the editors allow; a longer one is cut and told about.
    QString readName()
    {
        QString name = nextLine();
        if (name.size() > modSequenceManagement::maximumNameLength) {
            name.truncate(modSequenceManagement::maximumNameLength);
            m_result.namesTruncated = true;
        }
        return name;
    }

    int32_t readRepeatInterval()
    {
        // The file holds seconds, the record milliseconds: "0.25" gives 250. The limits also cover
        // a text without a number, which reads as 0 and gives 10 ms, and an infinity, which
        // becomes 9999 s and so fits the integer.
        const float seconds = std::clamp(ProjectFileNumbers::leadingNumber(nextLine()), 0.01f, 9999.0f);
        return static_cast<int32_t>(std::nearbyint(seconds * 1000.0f));
    }

    void readSend()
    {
        auto &records = m_result.content.sendSequences;
        // Asked before the record is added, so a full list ends the read without leaving an empty
        // record behind.
        if (!m_options.canAddSend(static_cast<int32_t>(records.size())))
            fail(QStringLiteral("No more send sequences fit into the list."));
        // The reference stays valid because the list does not grow again before this method
        // returns.
        SendSequenceRecord &record = records.emplace_back();
        // Set as soon as the record is in the list, so that an error in one of the next lines
        // takes it out again.
        m_openRecord = OpenRecord::send;
        m_recordUsable = false;
        const int16_t fileIndex = readInteger<int16_t>();
        if (fileIndex < 0)
            fail(QStringLiteral("The send sequence index %1 is negative.").arg(fileIndex));
        record.name = readName();
        const SequenceLine sequenceLine = readSequenceLine();
        // Versions up to 5 have no repeat lines; the record keeps its initial values.
        if (!isLegacy()) {
            record.repeat = readInteger<int16_t>();
            record.repeatInterval = readRepeatInterval();
        }
        readSequence(record.sequence, sequenceLine, Common_Function::sendSeqAllowedSpecialChars());
        // Entered only when the sequence has been read, so that no answer can lead to a dropped
        // record. Positions count from sendStart: if that is 10, the second record gets 10 + 2 - 1
        // = 11.
        rememberSendIndex(fileIndex, static_cast<int16_t>(m_options.sendStart + records.size() - 1));
        m_recordUsable = true;
        if (m_result.version >= 9)
            record.checksumSpec = readPrefixed(Keyword::checksum);
        m_openRecord = OpenRecord::none;
    }

    // The index must not be negative, which readSend has checked, since the cast would turn it
    // into a huge size. Gaps are filled with -1: the indexes 0 and 3 give four entries, two of
    // them empty. If an index occurs twice, the later record replaces the earlier one.
    void rememberSendIndex(int16_t fileIndex, int16_t listPosition)
    {
        if (static_cast<std::size_t>(fileIndex) >= m_sendIndexMap.size())
            m_sendIndexMap.resize(static_cast<std::size_t>(fileIndex) + 1, noSendRecord);
        m_sendIndexMap[static_cast<std::size_t>(fileIndex)] = listPosition;
    }

    void readReceive()
    {
        auto &records = m_result.content.receiveSequences;
        if (!m_options.canAddReceive(static_cast<int32_t>(records.size())))
            fail(QStringLiteral("No more receive sequences fit into the list."));
        ReceiveSequenceRecord &record = records.emplace_back();
        m_openRecord = OpenRecord::receive;
        m_recordUsable = false;
        const int16_t version = m_result.version;
        readInteger<int16_t>(); // the index in the file; records keep their order instead
        record.name = readName();
        const SequenceLine sequenceLine = readSequenceLine();
        // Every record adds one entry to m_fileAnswers, even without an answer, because mapAnswers
        // finds the entry by the record's place in the list. The entries have 32 bits since -32768
        // less 1 would not fit 16.
        const int16_t answer = readInteger<int16_t>();
        // Versions up to 5 count answers from 1, with 0 for none.
        m_fileAnswers.push_back(isLegacy() ? int32_t(answer) - 1 : answer);
        // The tests have to stay in the order of the lines in the file; a field that the version
        // lacks keeps its initial value.
        if (version >= 2)
            record.active = readInteger<int16_t>();
        if (version >= 3)
            record.comment = readPrefixed(Keyword::comment);
        if (version >= 4)
            record.lineBreakAfterComment = readInteger<int16_t>();
        if (version >= 5)
            record.snapshotTrigger = readInteger<int16_t>();
        if (version >= 6) {
            record.stopCommunication = readInteger<int16_t>();
            record.timeStampAfterComment = readInteger<int16_t>();
        }
        readSequence(record.sequence, sequenceLine, Common_Function::receiveSeqAllowedSpecialChars());
        m_recordUsable = true;
        // Read after the flag is set: a validation of 3 ends the read, yet the record stays,
        // without its checksum.
        if (version >= 9) {
            record.checksumSpec = readPrefixed(Keyword::checksum);
            record.checksumValidation = static_cast<int16_t>(readInRange(validationRange));
        }
        m_openRecord = OpenRecord::none;
    }

    // After a read error: the record being read is kept when everything but its checksum lines
    // was read, without a checksum specification; otherwise it is dropped.
    void dropUnfinishedRecord()
    {
        auto &sends = m_result.content.sendSequences;
        auto &receives = m_result.content.receiveSequences;
        const bool inSend = m_openRecord == OpenRecord::send;
        const bool inReceive = m_openRecord == OpenRecord::receive;
        // The error came outside a record, so there is nothing to undo.
        if (!inSend && !inReceive)
            return;
        if (m_recordUsable) {
            if (inSend) {
                sends.back().checksumSpec.clear();
            } else {
                receives.back().checksumSpec.clear();
                receives.back().checksumValidation = 0;
            }
            return;
        }
        if (inSend) {
            sends.pop_back();
        } else {
            receives.pop_back();
            // Removes the record's answer if it was already read; otherwise the lengths agree and
            // nothing changes.
            m_fileAnswers.resize(receives.size());
        }
    }

    // Turns the file's answers into list positions once every send record is known; an answer
    // that names no send record of the file is cleared rather than left pointing anywhere.
    void mapAnswers()
    {
        auto &records = m_result.content.receiveSequences;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const int32_t answer = m_fileAnswers[i];
            int16_t position = noSendRecord;
            // Answer 3 takes entry 3 of the map; an index beyond its end, or a gap in it, leaves
            // -1.
            if (answer >= 0 && static_cast<std::size_t>(answer) < m_sendIndexMap.size())
                position = m_sendIndexMap[static_cast<std::size_t>(answer)];
            // An answer of -1 means none and is not counted; any other without a send record is,
            // even -5.
            if (position == noSendRecord && answer != noSendRecord)
                ++m_result.clearedAnswers;
            records[i].answerIndex = position;
        }
    }

    // Marks both an empty map entry and a missing answer, which lets mapAnswers compare the two
    // directly.
    static constexpr int16_t noSendRecord = -1;

    ClInputFile &m_file;
    const Options &m_options;
    Result m_result;
    QString m_block; // the keyword of the block being read, for messages
    // The record being read, the last of its list, and whether all but its checksum lines are.
    enum class OpenRecord { none, send, receive } m_openRecord = OpenRecord::none;
    // Has a meaning only while m_openRecord names a record.
    bool m_recordUsable = false;
    std::vector<int16_t> m_sendIndexMap; // file send index -> list position, -1 for none
    std::vector<int32_t> m_fileAnswers; // per receive record, the answer as the file gives it
};

} // namespace

// A parse error comes back in the result's error and not as an exception, so the caller has to
// look there.
Result read(ClInputFile &file, const Options &options)
{
    return Parser(file, options).run();
}

} // namespace ProjectFileReader
