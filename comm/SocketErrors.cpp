/*
 * Turns Qt socket errors into classic socket numbers, and those numbers into texts for the user. A
 * table search gives the number, and eventErrorText prefers a fixed text over the generic one.
 * SocketOperationError carries number and description together to whoever catches a refused
 * operation.
 */
#include "comm/SocketErrors.h"

namespace SocketErrors {

namespace {

struct NumberOfError
{
    QAbstractSocket::SocketError error;
    int32_t number;
};

constexpr int32_t invalidArgument = 10022;

constexpr NumberOfError numbers[] = {
    { QAbstractSocket::SocketAccessError, accessDenied },
    { QAbstractSocket::AddressInUseError, addressInUse },
    { QAbstractSocket::ConnectionRefusedError, connectionRefused },
    { QAbstractSocket::RemoteHostClosedError, 10054 },
    { QAbstractSocket::HostNotFoundError, 11001 },
    { QAbstractSocket::SocketTimeoutError, 10060 },
    { QAbstractSocket::NetworkError, 10050 },
    { QAbstractSocket::SocketResourceError, 10055 },
    { QAbstractSocket::DatagramTooLargeError, 10040 },
    { QAbstractSocket::SocketAddressNotAvailableError, 10049 },
    { QAbstractSocket::UnsupportedSocketOperationError, 10045 },
    { QAbstractSocket::TemporaryError, 10035 },
};

} // namespace

int32_t numberOf(QAbstractSocket::SocketError error)
{
    // An error with no row, such as a proxy or TLS error, falls through to 10022.
    for (const NumberOfError &entry : numbers) {
        if (entry.error == error)
            return entry.number;
    }
    return invalidArgument;
}

std::optional<QString> knownErrorText(int32_t number)
{
    if (number == accessDenied)
        return QStringLiteral("Permission denied. Check your PC's network and firewall settings.");
    if (number == addressInUse) {
        return QStringLiteral(
            "IP Address / port in use. Check if another server / Tessaline application is blocking "
            "this port. Try also restarting Tessaline Scripting. It may take up to 4 minutes until a "
            "port is actually released and available again! (See the Online Help for more "
            "information.)");
    }
    return std::nullopt;
}

QString eventErrorText(int32_t number, const QString &description)
{
    // A fixed text replaces the description altogether. Otherwise 10061 with the description
    // "refused" gives "TCP/IP error - refused (#10061)".
    return knownErrorText(number).value_or(QStringLiteral("TCP/IP error - ") + description
        + QStringLiteral(" (#") + QString::number(number) + QLatin1Char(')'));
}

} // namespace SocketErrors

// The base class keeps the description as UTF-8 for what(), while m_description keeps the QString
// for callers that build longer texts from it.
SocketOperationError::SocketOperationError(int32_t number, const QString &description)
    : std::runtime_error(description.toStdString())
    , m_number(number)
    , m_description(description)
{
}
