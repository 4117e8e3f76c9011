/*
 * Checks what MdMain does with the program's arguments in three separate steps: a command line is
 * cut into arguments, an argument is sorted by its ending or option, and a bare file name gets the
 * current folder. The steps are called directly and keep nothing between the tests. The first two
 * run through tables and print the input of a row that fails.
 */
#include "comm/MdMain.h"
#include "tests/common/qstring_printer.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(SplitCommandLine, blanksTabsAndQuotes)
{
    struct Case
    {
        const char *commandLine;
        QStringList arguments;
    };
    // A quote only switches the meaning of blanks and is dropped, it does not end an argument: x"y
    // z"w stays one argument, xy zw. Blanks alone still give one empty argument.
    const Case cases[] = {
        { "a.ptp", { "a.ptp" } },
        { "  a.ptp \t -m  ", { "a.ptp", "-m" } },
        { "\"My Project.ptp\" -m", { "My Project.ptp", "-m" } },
        { "\"\"", { "" } },
        { "a \"\" b", { "a", "", "b" } },
        { "x\"y z\"w", { "xy zw" } },
        { "\"tab\there\"", { "tab\there" } },
        { "   ", { "" } },
    };
    for (const Case &c : cases) {
        QStringList arguments;
        EXPECT_TRUE(MdMain::splitCommandLine(QString::fromUtf8(c.commandLine), arguments)) << c.commandLine;
        EXPECT_EQ(arguments, c.arguments) << c.commandLine;
    }
}

TEST(SplitCommandLine, emptyTextLeavesTheListUntouched)
{
    // Filled beforehand, so that a call which cleared the list before returning false would be
    // noticed.
    QStringList arguments { "kept" };
    EXPECT_FALSE(MdMain::splitCommandLine(QString(), arguments));
    EXPECT_EQ(arguments, QStringList { "kept" });
}

TEST(ClassifyArgument, endingsAndOptionWithoutRegardToCase)
{
    struct Case
    {
        const char *argument;
        ArgumentKind kind;
    };
    // Blanks and tabs around the argument do not count, and only the last ending does, so
    // demo.ptp.bak is no project.
    const Case cases[] = {
        { "demo.ptp", ArgumentKind::projectFile },
        { "/home/u/DEMO.PTP", ArgumentKind::projectFile },
        { " demo.ptp ", ArgumentKind::projectFile },
        { "notes.PtN", ArgumentKind::notesFile },
        { "-m", ArgumentKind::startMinimized },
        { "-M", ArgumentKind::startMinimized },
        { " -m\t", ArgumentKind::startMinimized },
        { "-x", ArgumentKind::unsupported },
        { "demo.ptp.bak", ArgumentKind::unsupported },
        { "", ArgumentKind::unsupported },
        { "-platform", ArgumentKind::unsupported },
    };
    for (const Case &c : cases)
        EXPECT_EQ(MdMain::classifyArgument(QString::fromUtf8(c.argument)), c.kind) << c.argument;
}

TEST(CompleteArgumentPath, aBareNameGetsTheCurrentFolder)
{
    const QString current = QDir::currentPath() + QLatin1Char('/');
    EXPECT_EQ(MdMain::completeArgumentPath(QStringLiteral("My Project.ptp")), current + "My Project.ptp");
    EXPECT_EQ(MdMain::completeArgumentPath(QStringLiteral("/data/x.ptp")), QStringLiteral("/data/x.ptp"));
    // A slash anywhere keeps the name as it is, even when the path is relative.
    EXPECT_EQ(MdMain::completeArgumentPath(QStringLiteral("sub/x.ptp")), QStringLiteral("sub/x.ptp"));
}
