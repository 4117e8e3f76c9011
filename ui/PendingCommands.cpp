/*
 * Keeps one pending command key and runs its handler when executeToolbarCommand is called.
 * Handlers are registered beforehand with setHandler; the key must be both in the table and in the
 * handler map to have an effect.
 */
#include "ui/PendingCommands.h"

#include <utility>

const QStringList &PendingCommandDispatcher::commandKeys()
{
    static const QStringList keys { QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("Save"),
        QStringLiteral("ProjectSettings"), QStringLiteral("Options"), QStringLiteral("Find"),
        QStringLiteral("Start"), QStringLiteral("Stop"), QStringLiteral("Clean"), QStringLiteral("Print"),
        QStringLiteral("LogStart"), QStringLiteral("LogStop"), QStringLiteral("SnapStart"),
        QStringLiteral("SnapStop"), QStringLiteral("ConsoleOn"), QStringLiteral("ConsoleOff"),
        QStringLiteral("EditSendSeq"), QStringLiteral("EditReceiveSeq"), QStringLiteral("ProjectSettings2"),
        QStringLiteral("ProjectSettings3"), QStringLiteral("Options2"), QStringLiteral("ExpOptions"),
        QStringLiteral("ExpOptions2") };
    return keys;
}

// Replaces an earlier handler for the key. The key is not checked against the table, so a handler
// under an unlisted key is stored but never runs.
void PendingCommandDispatcher::setHandler(const QString &key, std::function<void()> handler)
{
    m_handlers[key] = std::move(handler);
}

void PendingCommandDispatcher::executeToolbarCommand()
{
    if (m_pendingCommand.isEmpty())
        return;
    const QString key = std::exchange(m_pendingCommand, QString());
    if (!commandKeys().contains(key, Qt::CaseSensitive))
        return;
    const auto handler = m_handlers.find(key);
    // An empty handler counts as none, since calling an empty std::function throws.
    if (handler == m_handlers.end() || !handler->second)
        return;
    // A copy, so a handler that replaces handlers does not destroy itself while it runs.
    const std::function<void()> run = handler->second;
    run();
}
