#pragma once

#include <QAbstractSocket>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

// The error numbers of socket channels. The channel's texts and the engine's help offer are keyed
// on the numbers of the classic socket API (10013 access denied, 10048 address in use, 10061
// connection refused, ...), so every Qt socket error is turned into one of them here.
namespace SocketErrors {

inline constexpr int32_t accessDenied = 10013;
inline constexpr int32_t addressInUse = 10048;
inline constexpr int32_t connectionRefused = 10061;

// The number a Qt socket error stands for; errors without a counterpart give 10022.
int32_t numberOf(QAbstractSocket::SocketError error);

// The channel's own text for 10013 and 10048; nothing for other numbers.
std::optional<QString> knownErrorText(int32_t number);

// The text of an error a socket reports while the channel runs: the own text of 10013 and 10048,
// otherwise "TCP/IP error - <description> (#<number>)".
QString eventErrorText(int32_t number, const QString &description);

} // namespace SocketErrors

// A socket operation that failed at once (a listen or bind refused); the channel object reports it
// as a run-time error with this number.
class SocketOperationError : public std::runtime_error
{
public:
    SocketOperationError(int32_t number, const QString &description);

    int32_t number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    int32_t m_number;
    QString m_description;
};
