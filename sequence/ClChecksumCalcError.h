#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>

// An error that the checksum calculation raises to its caller: the program's error base
// (0x80040000) plus an offset, the class name as source and an English description. The
// callers inside ClChecksumCalc catch it and carry on without a checksum.
class ChecksumCalcError : public std::exception
{
public:
    static constexpr int32_t errorBase = static_cast<int32_t>(0x80040000u);
    static constexpr int32_t illegalValueOffset = 1002;
    static constexpr int32_t coreLibraryCallOffset = 1006;

    ChecksumCalcError(int32_t offset, const QString &source, const QString &description)
        : m_number(errorBase + offset)
        , m_source(source)
        , m_description(description)
        , m_what(description.toUtf8())
    {
    }

    int32_t number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int32_t m_number;
    QString m_source;
    QString m_description;
    // Shared, so copying the exception cannot fail.
    QByteArray m_what;
};
