// Channel texts far longer than any channel takes, through the program's own start-up: a project
// on the command line, the settings of the next start, and Run > Start. Every box and status text
// quotes a bounded piece of the text, and the settings keep no more than that. Channel aliases far
// longer than the settings dialog takes are kept as far as it takes them.

#include "comm/ChannelSettingsString.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_lists.h"
#include "tests/project/project_test_support.h"
#include "tests/ui/main_window_fixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using projecttest::crlfLines;

// What the record and the store keep of a longer text: still too long to be taken.
constexpr qsizetype kept = ChannelSettingsString::maximumLength + 1;
// Far more than any box or status text of the program needs, far less than the texts below.
constexpr qsizetype boundedText = 1000;

class LongChannelText : public uitest::MainWindow
{
protected:
    LongChannelText()
    {
        SettingsStore::user().setValue(
            QStringLiteral("Settings"), QStringLiteral("SkipWelcomeScreen"), QStringLiteral("true"));
    }

    // Runs the program with the arguments; once its main loop runs, act is called with the main
    // window, which then closes as the user closes it.
    void run(const QStringList &arguments, const std::function<void(frmMain &)> &act)
    {
        ProgramWindows windows;
        bool acted = false;
        pump.afterEvents = [&](int) {
            frmMain *window = windows.mainWindow();
            if (acted || window == nullptr || !window->mainLoopStarted())
                return;
            acted = true;
            act(*window);
            expectBoundedLabels(*window);
            window->close();
        };
        EXPECT_EQ(main.Main(windows, arguments), 0);
        pump.afterEvents = nullptr;
        EXPECT_TRUE(acted);
    }

    // The status bar's panels and the click labels among them.
    static void expectBoundedLabels(const frmMain &window)
    {
        for (const QLabel *label : window.findChildren<QLabel *>())
            EXPECT_LT(label->text().size(), boundedText) << label->objectName().toStdString();
    }

    static std::optional<QString> stored(const char *key)
    {
        return SettingsStore::user().value(QStringLiteral("Communication"), QLatin1String(key));
    }

    static void startFromTheRunMenu(frmMain &window)
    {
        window.findChild<QAction *>(QStringLiteral("mnuRunStart"))->trigger();
        EXPECT_TRUE(MdCommunication::current().communicationStopped());
    }

    // The one box shown, bounded and beginning as given.
    void expectOneBoundedBox(const QString &beginning) const
    {
        ASSERT_EQ(boxes.shown.size(), 1u);
        const QString &text = boxes.shown[0].text;
        EXPECT_TRUE(text.startsWith(beginning)) << text.left(200).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("a channel settings text has at most 300 characters.")));
        EXPECT_LT(text.size(), boundedText);
    }
};

} // namespace

// The project opens with the one message about its channel; what the settings keep of it is
// bounded, so the next start reads a short text, and Run > Start refuses that with its message.
TEST_F(LongChannelText, aProjectWhoseChannelLineIs50MegabytesOpensWithItsMessage)
{
    QTemporaryDir folder;
    const QByteArray channel = "COM1:NONE" + QByteArray(50 << 20, 'A');
    const QString project = folder.filePath(QStringLiteral("Long.ptp"));
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write(crlfLines({ "VERSION", "8", "COMMSETTINGS", "0", channel.constData(), "COM2",
        "9600", "2", "63", "4", "0", "0", "SEND", "0", "Ping", "50", "0", "5" })));
    file.close();

    QString opened;
    QStringList sends;
    run({ project }, [&](frmMain &) {
        opened = ProgramSettings::projectName;
        sends = tess::test::sendNames();
    });
    EXPECT_EQ(opened, QStringLiteral("Long"));
    EXPECT_EQ(sends, QStringList { QStringLiteral("Ping") });
    expectOneBoundedBox(QStringLiteral("Channel 1 is \"COM1:NONEAAAA"));
    EXPECT_EQ(stored("CommChannelA"), QString::fromLatin1(channel.left(kept)));

    boxes.shown.clear();
    run({}, [&](frmMain &window) {
        EXPECT_EQ(ProgramSettings::commSettings.CommChannelA, QString::fromLatin1(channel.left(kept)));
        startFromTheRunMenu(window);
    });
    expectOneBoundedBox(QStringLiteral(
        "The communication port COM1 could not be opened. Illegal channel settings \"COM1:NONEAAAA"));
    EXPECT_EQ(stored("CommChannelA"), QString::fromLatin1(channel.left(kept)));
}

// A settings file edited by hand: the text that comes from it is refused at Start with a bounded
// message, and the status bar names the channel by a bounded piece too.
TEST_F(LongChannelText, aMegabyteChannelTextInTheSettingsIsRefusedAtStart)
{
    const QString channel = QStringLiteral("COM3:9600,N,8,1,") + QString(1 << 20, QLatin1Char('7'));
    ASSERT_TRUE(SettingsStore::user().setValue(
        QStringLiteral("Communication"), QStringLiteral("CommChannelA"), channel));

    run({}, [&](frmMain &window) { startFromTheRunMenu(window); });
    expectOneBoundedBox(QStringLiteral(
        "The communication port COM3 could not be opened. Illegal channel settings \"COM3:9600,N,8,1,777"));
}

// A project whose alias is 50 MB long: what the settings keep of it, when the project opens and
// when the program closes, is what the settings dialog's alias box takes.
TEST_F(LongChannelText, aProjectWhoseAliasIs50MegabytesLeavesTheSettingsWhatTheDialogTakes)
{
    QTemporaryDir folder;
    const QByteArray alias(50 << 20, 'n');
    const QString project = folder.filePath(QStringLiteral("Alias.ptp"));
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write(crlfLines({ "VERSION", "8", "COMMSETTINGS", "1", "COM1", "COM2", "9600", "2", "63",
        "4", "0", "0", "CHANNELALIAS", alias.constData(), "B", "SEND", "0", "Ping", "50", "0", "5" })));
    file.close();

    const QString kept = QString::fromLatin1(alias.left(CommSettingsRecord::maxAliasLength));
    std::optional<QString> storedWhenOpened;
    run({ project }, [&](frmMain &) {
        EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Alias"));
        EXPECT_EQ(ProgramSettings::commSettings.ChannelAliasA, kept);
        storedWhenOpened = stored("ChannelAliasA");
    });
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(storedWhenOpened, kept);
    EXPECT_EQ(stored("ChannelAliasA"), kept);
    EXPECT_EQ(stored("ChannelAliasB"), QStringLiteral("B"));
}

// A settings file edited by hand with a megabyte alias: the start takes what the dialog would.
TEST_F(LongChannelText, aMegabyteAliasInTheSettingsIsCutAtStart)
{
    const QString alias(1 << 20, QLatin1Char('m'));
    ASSERT_TRUE(SettingsStore::user().setValue(
        QStringLiteral("Communication"), QStringLiteral("ChannelAliasB"), alias));

    QString atStart;
    run({}, [&](frmMain &) { atStart = ProgramSettings::commSettings.ChannelAliasB; });
    EXPECT_EQ(atStart, alias.left(CommSettingsRecord::maxAliasLength));
}
