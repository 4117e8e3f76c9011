// Section "LogFile": what is logged, in which format, and the HTML templates.
#include "display/MdLogFileSettings.h"
#include "platform/AnsiCodePage.h"
#include "project/SettingsFields.h"
#include "project/UserSettings.h"
#include "sequence/ClSequence.h"

#include <algorithm>

namespace ProgramSettings {
namespace {

const QString logFile = QStringLiteral("LogFile");
// Limits both directions: characters when a template is written, bytes when one is read.
constexpr int32_t templateLimit = 4096;
constexpr int32_t hexRepresentation = 1;

// Ties a key to a live template; the reference lets loading assign to it and saving read from it
// through the same row.
struct TemplateKey
{
    const char *key;
    QString &field;
};

std::array<TemplateKey, 3> templateKeys()
{
    return { { { "LogHTMLHeader", MdLogFile::htmlHeaderTemplate },
        { "LogHTMLFooter", MdLogFile::htmlFooterTemplate },
        { "LogHTMLDataElement", MdLogFile::htmlDataElementTemplate } } };
}

} // namespace

void loadLogFileSettings()
{
    fields::readBool(logFile, QStringLiteral("ASCII"), MdLogFile::logAscii, true);
    fields::readBool(logFile, QStringLiteral("Decimal"), MdLogFile::logDecimal, false);
    fields::readBool(logFile, QStringLiteral("HEX"), MdLogFile::logHex, false);
    fields::readBool(logFile, QStringLiteral("Binary"), MdLogFile::logBinary, false);
    // Read as a number that may have a fraction and rounded half to even: "1.5" gives 2, "0.5"
    // gives 0, and a text that begins with no number gives 0.
    const double format = roundHalfEven(
        leadingNumber(getSettingValue(logFile, QStringLiteral("Format"), QStringLiteral("0"))));
    // The limits are applied before the cast, because converting a double that int16_t cannot hold
    // is undefined; 40000 becomes 2.
    MdLogFile::logFormat = static_cast<int16_t>(std::clamp(format, 0.0, 2.0));
    fields::readBool(logFile, QStringLiteral("CommWindowDisabled"), MdLogFile::commWindowDisabled, false);
    fields::readBool(logFile, QStringLiteral("NoHeaders"), MdLogFile::logNoHeaders, false);
    fields::readBool(logFile, QStringLiteral("AppendMode"), MdLogFile::logAppendMode, true);
    // A missing key leaves the built-in template.
    MdLogFile::initHtmlTemplates();
    // Each built-in template, just restored, is offered as the default in hexadecimal form, so
    // stored and default texts take the same way back through hexSettingToText(). Without the
    // restore, a missing key would keep the template of an earlier load.
    for (const TemplateKey &html : templateKeys()) {
        html.field = hexSettingToText(
            getSettingValue(logFile, QLatin1String(html.key), textToHexSetting(html.field)));
    }
}

void saveLogFileSettings()
{
    saveBoolSetting(logFile, QStringLiteral("ASCII"), MdLogFile::logAscii);
    saveBoolSetting(logFile, QStringLiteral("Decimal"), MdLogFile::logDecimal);
    saveBoolSetting(logFile, QStringLiteral("HEX"), MdLogFile::logHex);
    saveBoolSetting(logFile, QStringLiteral("Binary"), MdLogFile::logBinary);
    // Written as a plain integer, which leadingNumber() reads back unchanged.
    fields::writeInteger(logFile, QStringLiteral("Format"), MdLogFile::logFormat);
    saveBoolSetting(logFile, QStringLiteral("CommWindowDisabled"), MdLogFile::commWindowDisabled);
    saveBoolSetting(logFile, QStringLiteral("NoHeaders"), MdLogFile::logNoHeaders);
    saveBoolSetting(logFile, QStringLiteral("AppendMode"), MdLogFile::logAppendMode);
    for (const TemplateKey &html : templateKeys())
        saveSettingValue(logFile, QLatin1String(html.key), textToHexSetting(html.field));
}

QString textToHexSetting(const QString &text)
{
    // The cut counts characters and comes before the encoding. A line break of CR and LF is stored
    // as "0D 0A".
    const QByteArray bytes = AnsiCodePage::encode(QStringView(text).left(templateLimit));
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString hexSettingToText(const QString &hexText)
{
    ClSequence sequence;
    sequence.parseText(hexRepresentation, hexText, templateLimit);
    QByteArray bytes;
    for (int32_t index = 0; index < sequence.size(); ++index) {
        const SequenceElement element = sequence.getCharacter(index);
        // Elements outside 0 to 255 are not bytes; the cast would turn 256 into a 0 byte, so they
        // are left out.
        if (element >= 0 && element <= 255)
            bytes.append(static_cast<char>(element));
    }
    // Uses the same code page as textToHexSetting(), so characters the code page has survive
    // saving and loading.
    return AnsiCodePage::decode(bytes);
}

} // namespace ProgramSettings
