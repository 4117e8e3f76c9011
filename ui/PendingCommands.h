#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

// The command keys that menus, keys, links, list events and the status bar leave for the end of
// the idle pass, and the dispatcher that runs them. Keys are compared in full and
// case-sensitively; at most one is pending (a later one replaces an earlier one). GUI thread
// only.
class PendingCommandDispatcher
{
public:
    // The 23 keys in the order the dispatcher tests them; the first 16 are the toolbar's.
    static const QStringList &commandKeys();

    // The handler that runs for a key; a key without one is dropped when it comes up.
    void setHandler(const QString &key, std::function<void()> handler);

    const QString &pendingCommand() const { return m_pendingCommand; }
    void setPendingCommand(const QString &key) { m_pendingCommand = key; }

    // Takes the pending key and clears it before anything runs, so a key left while the command
    // runs (by a dialog's events, say) waits for the next call; then runs the first table key
    // equal to it. Nothing pending, or a key that matches no table key, does nothing.
    void executeToolbarCommand();

private:
    QString m_pendingCommand;
    std::map<QString, std::function<void()>> m_handlers;
};
