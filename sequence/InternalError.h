#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>

// Raised after every internal-error report. Callers that can recover catch it; where nobody
// does, it ends the program, as the report told the user.
class InternalErrorException : public std::exception
{
public:
    // The program's error base (0x80040000) plus 1000, whatever number the report carried.
    static constexpr int32_t errorNumber = -2147220504;

    InternalErrorException(
        int32_t reportedNumber, const QString &source, const QString &description, const QString &message);

    // Always errorNumber.
    int32_t number() const { return errorNumber; }
    // The internal error number the caller reported (1000, 1002, 1003, ...).
    int32_t reportedNumber() const { return m_reportedNumber; }
    // "Tessaline." followed by the caller's module text.
    const QString &source() const { return m_source; }
    // The report text: program and version, CR LF, "Internal error <n> in module <module>".
    const QString &description() const { return m_description; }
    // The caller's message, shown below the report text.
    const QString &message() const { return m_message; }

    const char *what() const noexcept override { return m_what.constData(); }

private:
    int32_t m_reportedNumber;
    QString m_source;
    QString m_description;
    QString m_message;
    // Shared, so copying the exception cannot fail.
    QByteArray m_what;
};

namespace Common_Function {

// Internal error numbers passed by callers of raiseInternalError.
enum InternalError : int32_t {
    internalProcessingError = 1000,
    illegalValueError = 1002,
    indexRangeError = 1003,
};

// The first two lines of the report: "<program> V<major.minor.revision>", CR LF,
// "Internal error <number> in module <module>".
QString internalErrorReportText(int32_t number, const QString &module);

// The fatal report of a consistency failure: hands the report text, CR LF and message to the
// current InternalErrorReporter (returns when the user closed it), then throws
// InternalErrorException. GUI thread; never returns normally.
[[noreturn]] void raiseInternalError(int32_t number, const QString &message, const QString &module);

// Also reachable as Common_Function::InternalErrorException.
using ::InternalErrorException;

} // namespace Common_Function
