/*
 * Turns a checksum specifier into CRC parameters. A leading minus is taken off first, a predefined
 * name is then swapped for its explicit form, and one path reads the six comma-separated fields of
 * both. The first numeric field that cannot be read ends the parse with nothing, so callers get no
 * half-filled spec.
 */
#include "sequence/ChecksumSpecCrc.h"

#include "sequence/BlankTrim.h"
#include "sequence/ChecksumSpec.h"

#include <QStringList>
#include <array>
#include <utility>

namespace ChecksumSpec {

namespace {

constexpr int maxHexDigits = 8;

QString predefinedCrcForm(const QString &name)
{
    static const std::array<std::pair<const char *, const char *>, 8> predefined { {
        { "CRC-7", "CRC:7,09,00,00,No,No" },
        { "CRC-8", "CRC:8,07,00,00,No,No" },
        { "CRC-DOW", "CRC:8,31,00,00,Yes,Yes" },
        { "CRC-CCITT", "CRC:16,1021,FFFF,0000,No,No" },
        { "CRC-16", "CRC:16,8005,0000,0000,Yes,Yes" },
        { "CRC-XMODEM", "CRC:16,1021,0000,0000,NO,NO" },
        { "CRC-MODBUS", "CRC:16,8005,FFFF,0000,Yes,Yes" },
        { "CRC-32", "CRC:32,04C11DB7,FFFFFFFF,FFFFFFFF,Yes,Yes" },
    } };
    for (const auto &[known, form] : predefined) {
        if (name == QLatin1String(known))
            return QString::fromLatin1(form).toUpper();
    }
    // An explicit form passes through unchanged, and so does an unknown name, which then fails the
    // prefix test in parseCrcSpec.
    return name;
}

std::optional<uint32_t> hexField(const QString &field)
{
    const QString digits = Common_Function::trimBlanks(field);
    // Eight digits fill 32 bits exactly, so the shift below cannot push any out.
    if (digits.isEmpty() || digits.size() > maxHexDigits)
        return std::nullopt;
    uint32_t value = 0;
    for (const QChar c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // "1021" grows as 0x1, 0x10, 0x102, 0x1021.
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

} // namespace

std::optional<CrcSpec> parseCrcSpec(const QString &specifier)
{
    CrcSpec spec;
    QString form = specifier;
    if (form.startsWith(QLatin1Char('-'))) {
        spec.negate = true;
        form.remove(0, 1);
    }
    // Must follow the removal of the minus, or "-CRC-16" would match no name.
    form = predefinedCrcForm(form);
    const QLatin1String prefix("CRC:");
    if (!form.startsWith(prefix))
        return std::nullopt;
    const QStringList fields = form.mid(prefix.size()).split(QLatin1Char(','));
    // Empty fields count too: "CRC:8,07,,00,No,No" has six and is refused only by hexField.
    if (fields.size() != 6)
        return std::nullopt;

    bool widthRead = false;
    spec.width = Common_Function::trimBlanks(fields[0]).toInt(&widthRead);
    if (!widthRead || spec.width < 1 || spec.width > 32)
        return std::nullopt;
    if (spec.width == 32)
        spec.negate = false;

    const std::optional<uint32_t> polynomial = hexField(fields[1]);
    const std::optional<uint32_t> initialRemainder = hexField(fields[2]);
    const std::optional<uint32_t> finalXOR = hexField(fields[3]);
    if (!polynomial || !initialRemainder || !finalXOR)
        return std::nullopt;
    spec.polynomial = *polynomial;
    spec.initialRemainder = *initialRemainder;
    spec.finalXOR = *finalXOR;
    // Any word but YES, an empty one included, reads as false and does not refuse the specifier.
    spec.reflectedInput = Common_Function::trimBlanks(fields[4]).toUpper() == QLatin1String("YES");
    spec.reflectedOutput = Common_Function::trimBlanks(fields[5]).toUpper() == QLatin1String("YES");
    return spec;
}

} // namespace ChecksumSpec
