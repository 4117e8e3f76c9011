/*
 * Tests the functions that hand links, mail and programs to the desktop, with fakes in place of
 * the real services, so nothing is opened or started. A test installs its fake, calls the function
 * and reads what the fake recorded. For shellOpen two records matter together: a target either
 * reaches the desktop service or, unless it is blank, is named in a message box. The encoding
 * tests come before the mail test because openMailTo is expected to pass on a link built by the
 * same rules.
 */
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeDesktopService.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/fakes/FakeProcessLauncher.h"
#include "sequence/ShellFunctions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Common_Function;

// Each fake is declared before the installation that refers to it. Members are destroyed in
// reverse order, so the installations end while the fakes still exist.
class ShellOpen : public testing::Test
{
protected:
    FakeDesktopService desktop;
    ScopedInstall<DesktopService> installed { desktop };
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
};

TEST_F(ShellOpen, passesWebAndMailLinks)
{
    const char *links[] = { "http://example.com/a?b=c", "HTTPS://example.com/", "mailto:support@example.com",
        "  https://example.com/padded  " };
    for (const char *link : links)
        shellOpen(QString::fromUtf8(link));

    ASSERT_EQ(desktop.opened.size(), 4u);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(desktop.opened[0].scheme(), QStringLiteral("http"));
    // QUrl turns the scheme into lower case, so HTTPS passes the same check as https.
    EXPECT_EQ(desktop.opened[1].scheme(), QStringLiteral("https"));
    EXPECT_EQ(desktop.opened[2].toString(), QStringLiteral("mailto:support@example.com"));
    EXPECT_EQ(desktop.opened[3].toString(), QStringLiteral("https://example.com/padded"));
}

TEST_F(ShellOpen, opensExistingLocalFilesAndFoldersOnly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("notes.txt"));
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);

    // The same file is given as a plain path and as a file URL, and both must arrive as the same
    // local-file URL. The missing file and the drive-letter path are the two refusals counted
    // below.
    shellOpen(file);
    shellOpen(folder.path());
    shellOpen(QUrl::fromLocalFile(file).toString());
    shellOpen(folder.filePath(QStringLiteral("missing.txt")));
    shellOpen(QStringLiteral("C:\\Windows\\notepad.exe"));

    ASSERT_EQ(desktop.opened.size(), 3u);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(file));
    EXPECT_EQ(desktop.opened[1], QUrl::fromLocalFile(folder.path()));
    EXPECT_EQ(desktop.opened[2], QUrl::fromLocalFile(file));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, refusedLinkText(folder.filePath(QStringLiteral("missing.txt"))));
}

TEST_F(ShellOpen, webAddressWithoutSchemeOpensAsHttps)
{
    // Surrounding blanks are dropped and the www prefix is recognised in either case before https
    // is put in front.
    shellOpen(QStringLiteral(" www.example.org/support "));
    shellOpen(QStringLiteral("WWW.example.org"));

    ASSERT_EQ(desktop.opened.size(), 2u);
    EXPECT_EQ(desktop.opened[0], QUrl(QStringLiteral("https://www.example.org/support")));
    EXPECT_EQ(desktop.opened[1].scheme(), QStringLiteral("https"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ShellOpen, refusesOtherSchemesAndBlankText)
{
    // The two blank texts are refused without a message, so the nine entries give seven boxes, and
    // the first box belongs to the third entry. Another blank entry would need the 2 in the count
    // below raised. The file URL is refused because nothing exists at its path, not because of its
    // scheme.
    const char *refused[] = { "", "   ", "ftp://example.com/file", "javascript:alert(1)",
        "file:///no/such/file", "smb://server/share", "x-scheme-handler:anything", "sh -c 'rm -rf ~'",
        "notepad.exe; rm -rf /" };
    for (const char *target : refused)
        shellOpen(QString::fromUtf8(target));

    EXPECT_TRUE(desktop.opened.empty());
    // Every refusal but the blank ones is said, naming what was refused.
    ASSERT_EQ(boxes.shown.size(), std::size(refused) - 2);
    EXPECT_EQ(boxes.shown[0].text, refusedLinkText(QStringLiteral("ftp://example.com/file")));
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::exclamation);
}

TEST(UrlEncode, keepsUnreservedAndEncodesTheRest)
{
    struct Case
    {
        QString text;
        QString expected;
    };
    // Non-ASCII characters are encoded as one Windows-1252 byte, not as UTF-8: U+00E9 gives %E9
    // and the euro sign %80. A character outside that set is replaced by a question mark, which is
    // then encoded itself as %3F.
    const Case cases[] = {
        { QStringLiteral("Ab9-.@"), QStringLiteral("Ab9-.@") },
        { QStringLiteral(":;=[\\]^_`{|}~"), QStringLiteral(":;=[\\]^_`{|}~") },
        { QStringLiteral("a b"), QStringLiteral("a%20b") },
        { QStringLiteral("?<>"), QStringLiteral("%3F%3C%3E") },
        { QStringLiteral("\r\n\t"), QStringLiteral("%0D%0A%09") },
        { QStringLiteral("&/%+#\"!,"), QStringLiteral("%26%2F%25%2B%23%22%21%2C") },
        { QString::fromUtf16(u"\u00E9\u20AC\u4E2D"), QStringLiteral("%E9%80%3F") },
        { QString(), QString() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(urlEncode(c.text), c.expected) << c.text.toStdString();
}

TEST(MailTo, linkCarriesOnlyTheGivenParts)
{
    const QString address = QStringLiteral("support@example.com");
    EXPECT_EQ(mailToLink(address, QString(), QString()), QStringLiteral("mailto:support@example.com"));
    EXPECT_EQ(mailToLink(address, QString(), QStringLiteral("line 1\r\nline 2")),
        QStringLiteral("mailto:support@example.com?body=line%201%0D%0Aline%202"));
    // The first part given follows a question mark and the next an ampersand. An ampersand inside
    // the body has to be encoded as %26, or a mail program would take it as the start of another
    // field.
    EXPECT_EQ(mailToLink(address, QStringLiteral("Internal Error"), QStringLiteral("a&b")),
        QStringLiteral("mailto:support@example.com?subject=Internal%20Error&body=a%26b"));
    EXPECT_EQ(mailToLink(address, QStringLiteral("Why?"), QString()),
        QStringLiteral("mailto:support@example.com?subject=Why%3F"));
}

TEST(MailTo, opensTheEncodedLinkUnchanged)
{
    FakeDesktopService desktop;
    ScopedInstall<DesktopService> installed(desktop);

    openMailTo(QStringLiteral("support@example.com"), QStringLiteral("Tessaline Internal Error"),
        QStringLiteral("a?b\r\nc&d"));

    ASSERT_EQ(desktop.opened.size(), 1u);
    // Compared fully encoded because the default form of toString may decode escapes such as %20.
    // Encoding the link a second time would show here as %25 in front of the digits.
    EXPECT_EQ(desktop.opened[0].toString(QUrl::FullyEncoded),
        QStringLiteral(
            "mailto:support@example.com?subject=Tessaline%20Internal%20Error&body=a%3Fb%0D%0Ac%26d"));
}

TEST(ShellExecuteAndWait, handsProgramAndArgumentsToTheLauncher)
{
    FakeProcessLauncher launcher;
    // The launcher's timeout outcome has to reach the caller unchanged, as -2.
    launcher.script = { ProcessLauncher::terminatedAtTimeout };
    ScopedInstall<ProcessLauncher> installed(launcher);

    const int32_t result = shellExecuteAndWait(QStringLiteral("/opt/tessaline/WendelTap_V26"),
        { QStringLiteral("/c"), QStringLiteral("a b") }, QStringLiteral("/opt/tessaline"), 600000);

    EXPECT_EQ(result, -2);
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].program, QStringLiteral("/opt/tessaline/WendelTap_V26"));
    // The arguments stay a list, so the one with a blank arrives whole, without quoting or
    // splitting.
    EXPECT_EQ(launcher.requests[0].arguments, QStringList({ QStringLiteral("/c"), QStringLiteral("a b") }));
    EXPECT_EQ(launcher.requests[0].workingDirectory, QStringLiteral("/opt/tessaline"));
    EXPECT_EQ(launcher.requests[0].timeoutMs, 600000);
}
