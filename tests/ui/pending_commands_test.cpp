/*
 * Tests the command dispatcher without a window: setPendingCommand leaves a key, and the next
 * executeToolbarCommand takes it and runs its handler. The fixture gives every known key a handler
 * that appends the key to ran, so the cases read there what ran and in which order.
 */
#include "ui/PendingCommands.h"

#include <gtest/gtest.h>

namespace {

// A dispatcher whose every key records its own name when it runs.
class Dispatcher : public testing::Test
{
protected:
    Dispatcher()
    {
        for (const QString &key : PendingCommandDispatcher::commandKeys())
            commands.setHandler(key, [this, key] { ran << key; });
    }

    PendingCommandDispatcher commands;
    QStringList ran;
};

} // namespace

TEST_F(Dispatcher, eachKeyRunsExactlyItsHandler)
{
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_EQ(PendingCommandDispatcher::commandKeys().size(), 23);
    for (const QString &key : PendingCommandDispatcher::commandKeys()) {
        ran.clear();
        commands.setPendingCommand(key);
        commands.executeToolbarCommand();
        EXPECT_EQ(ran, QStringList { key });
        EXPECT_TRUE(commands.pendingCommand().isEmpty());
    }
}

TEST_F(Dispatcher, unknownKeysAndOtherCaseAreDropped)
{
    // Keys must match exactly: a small first letter or a trailing space is enough to be dropped.
    for (const char *key : { "start", "Start ", "Unknown", "ProjectSettings4" }) {
        commands.setPendingCommand(QLatin1String(key));
        commands.executeToolbarCommand();
        EXPECT_TRUE(commands.pendingCommand().isEmpty()) << key;
    }
    // With nothing pending, the call must do nothing.
    commands.executeToolbarCommand();
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(Dispatcher, aLaterKeyReplacesAnEarlierOne)
{
    commands.setPendingCommand(QStringLiteral("EditSendSeq"));
    commands.setPendingCommand(QStringLiteral("ProjectSettings3"));
    commands.executeToolbarCommand();
    EXPECT_EQ(ran, QStringList { "ProjectSettings3" });
}

TEST_F(Dispatcher, aKeyLeftWhileACommandRunsWaitsForTheNextCall)
{
    commands.setHandler(QStringLiteral("Options"), [this] {
        ran << QStringLiteral("Options");
        // The slot has to be emptied before the handler runs; clearing it afterwards would lose
        // this key.
        commands.setPendingCommand(QStringLiteral("Find"));
    });
    commands.setPendingCommand(QStringLiteral("Options"));
    commands.executeToolbarCommand();
    EXPECT_EQ(ran, QStringList { "Options" });
    EXPECT_EQ(commands.pendingCommand(), QStringLiteral("Find"));

    commands.executeToolbarCommand();
    EXPECT_EQ(ran, (QStringList { "Options", "Find" }));
}

TEST(DispatcherWithoutHandlers, aKeyWithoutHandlerIsDropped)
{
    // Built without the fixture, so no key has a handler.
    PendingCommandDispatcher commands;
    commands.setPendingCommand(QStringLiteral("Print"));
    commands.executeToolbarCommand();
    EXPECT_TRUE(commands.pendingCommand().isEmpty());
}
