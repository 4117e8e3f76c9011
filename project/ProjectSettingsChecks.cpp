/*
 * Turns what was typed for a baud rate, a parity error character or a port into the text and value
 * to go on with. Both numeric checks read their input through typedNumber and round it to a whole
 * number, and a refusal still carries a usable replacement. Nothing is kept between calls, so a
 * field can be checked again with the same outcome.
 */
#include "project/ProjectSettingsChecks.h"

#include "comm/MdCommunication.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/Common_Function.h"

#include <QLocale>
#include <cmath>

namespace ProjectSettingsChecks {

std::optional<double> typedNumber(const QString &text)
{
    QLocale locale;
    // If group separators were allowed, a locale that groups with "." would read "1.500" as 1500;
    // rejected here, such a text goes on to settingNumber.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = locale.toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(number))
        return number;
    return ProgramSettings::settingNumber(text);
}

BaudRateCheck checkBaudRate(const QString &text)
{
    constexpr double highest = 99999999;
    if (text.trimmed() == QLatin1String("0")
        || text.trimmed().compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        return { QStringLiteral("None"), true };
    const std::optional<double> number = typedNumber(text);
    if (!number || *number < 1)
        return { QStringLiteral("1"), false };
    // The range is tested before rounding, which keeps the cast below within int32_t: 99999999.4
    // is already refused.
    if (*number > highest)
        return { QStringLiteral("99999999"), false };
    return { MdCommunication::longToText(static_cast<int32_t>(ProgramSettings::roundHalfEven(*number))),
        true };
}

ParityErrorCharCheck checkParityErrorChar(const QString &text, uint8_t previous)
{
    // Builds the text from the final code, so that value and text agree in every outcome.
    const auto result = [](int value, bool accepted) {
        const auto code = static_cast<uint8_t>(value);
        return ParityErrorCharCheck { code, parityErrorCharText(code), accepted };
    };
    if (text == QLatin1String("(ignore)"))
        return result(0, true);
    if (text.size() == 1 && !text[0].isDigit())
        return result(Common_Function::safeAnsiCode(text), true);
    // Cutting at the first blank lets a list entry be read back: "63 ('?')" gives "63".
    const std::optional<double> number = typedNumber(text.section(QLatin1Char(' '), 0, 0));
    if (!number)
        return result(previous, false);
    const double rounded = ProgramSettings::roundHalfEven(*number);
    if (rounded < 0)
        return result(0, false);
    // Here the limits apply after rounding: 255.4 becomes 255 and is accepted, 255.6 becomes 256
    // and is held at 255, refused.
    if (rounded > 255)
        return result(255, false);
    return result(static_cast<int>(rounded), true);
}

QString parityErrorCharText(uint8_t code)
{
    if (code == 0)
        return QStringLiteral("(ignore)");
    QString text = QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
    if (code >= 32 && code <= 126)
        text += QStringLiteral(" ('") + QChar(code) + QStringLiteral("')");
    return text;
}

bool isStandardBaudRate(int32_t rate)
{
    // A rate is in the list when looking up its text gives that same text back, whatever index the
    // lookup returns for an unknown rate.
    const QString text = MdCommunication::longToText(rate);
    return MdCommunication::baudRateName(MdCommunication::baudRateIndex(text)) == text;
}

QString stripPortDescription(const QString &text)
{
    QString port = text;
    if (port.endsWith(QLatin1Char(')'))) {
        // The first "(" counts, so a description with parentheses of its own goes completely:
        // "COM3 (USB (A))" leaves "COM3".
        const qsizetype open = port.indexOf(QLatin1Char('('));
        if (open >= 0)
            port.truncate(open);
    }
    return Common_Function::trimBlanks(port);
}

QString unusualRateQuestion(int32_t rate)
{
    const QString r = MdCommunication::longToText(rate);
    const QString question = QStringLiteral("Are you sure you want to apply the new settings?");
    if (rate < 110)
        return QStringLiteral("You are using an extremly low baud rate (") + r + QStringLiteral(" baud). ")
            + QStringLiteral("\r\n")
            + QStringLiteral("Please make sure this baud rate is really supported by your COM port device. ")
            + QStringLiteral(
                "Please also note that very large delays (> 10 second) may occur when closing the "
                "COM port, and Tessaline may appear frozen. ")
            + question;
    return QStringLiteral("You are using a non-standard baud rate (") + r + QStringLiteral(" baud). ")
        + QStringLiteral("\r\n")
        + QStringLiteral(
            "Please note that the actual baud rate on the serial line depends on the capabilities "
            "of your COM port's UART chip. ")
        + QStringLiteral(
            "You will receive no warning, if the baud rate setting cannot be applied correctly. ")
        + question;
}

} // namespace ProjectSettingsChecks
