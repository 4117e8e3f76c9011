/*
 * Checks the clipboard functions in two ways: against a fake service, which allows unknown formats
 * and a busy clipboard to be tried, and against Qt's own clipboard, where the stored MIME data can
 * be inspected. In the fake tests the service is installed for the length of one test only.
 */
#include "platform/ClipboardFunctions.h"
#include "platform/ClipboardService.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace Common_Function;

TEST(ClipboardFunctions, formatCodesSelectPlainTextAndRtf)
{
    FakeClipboard clipboard;
    // Declared after the fake, so it is destroyed first and the fake outlives its installation.
    ScopedInstall<ClipboardService> installed(clipboard);

    clipboardSetText(QStringLiteral("plain"), clipboardFormatText);
    clipboardSetText(QStringLiteral("{\\rtf1 rich}"), clipboardFormatRtf);
    // A format code that is neither text nor RTF is dropped on writing and reads back as empty.
    clipboardSetText(QStringLiteral("ignored"), 49161);

    EXPECT_EQ(clipboardGetText(clipboardFormatText), QStringLiteral("plain"));
    EXPECT_EQ(clipboardGetText(clipboardFormatRtf), QStringLiteral("{\\rtf1 rich}"));
    EXPECT_EQ(clipboardGetText(49161), QString());
    EXPECT_FALSE(clipboardHasText(49161));
    // Two entries, one for each known format: the third write added none.
    EXPECT_EQ(clipboard.contents.size(), 2u);
}

TEST(ClipboardFunctions, hasTextNeedsANonEmptyText)
{
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installed(clipboard);

    // Setting an empty text is allowed but does not count as having text.
    clipboardSetText(QString(), clipboardFormatText);
    EXPECT_FALSE(clipboardHasText(clipboardFormatText));
    clipboardSetText(QStringLiteral("x"), clipboardFormatText);
    EXPECT_TRUE(clipboardHasText(clipboardFormatText));
    EXPECT_FALSE(clipboardHasText(clipboardFormatRtf));
    clipboardClear();
    EXPECT_FALSE(clipboardHasText(clipboardFormatText));
}

TEST(ClipboardFunctions, busyClipboardGivesEmptyResults)
{
    FakeClipboard clipboard;
    // Put in directly, so there is content to find and the empty results below come from the busy
    // state.
    clipboard.contents[ClipboardFormat::plainText] = QStringLiteral("held");
    clipboard.busy = true;
    ScopedInstall<ClipboardService> installed(clipboard);

    clipboardSetText(QStringLiteral("new"), clipboardFormatText);

    EXPECT_EQ(clipboardGetText(clipboardFormatText), QString());
    EXPECT_FALSE(clipboardHasText(clipboardFormatText));
}

// The communication window puts plain text and then RTF of one selection on the clipboard;
// both must be there afterwards, the RTF as code page bytes under "text/rtf".
TEST(QtClipboard, plainTextAndRtfStayTogether)
{
    // No fake is installed here; clearing first removes what an earlier user of the clipboard
    // left.
    clipboardClear();
    const QString rtf = QString::fromUtf16(u"{\\rtf1 caf\u00E9 \u20AC}");

    clipboardSetText(QStringLiteral("caf\u00e9"), clipboardFormatText);
    // The second write must add to the first: Qt replaces the whole MIME data at once, so the
    // plain text would otherwise be lost.
    clipboardSetText(rtf, clipboardFormatRtf);

    EXPECT_EQ(clipboardGetText(clipboardFormatText), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(clipboardGetText(clipboardFormatRtf), rtf);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // One byte for each character: U+00E9 becomes E9 and U+20AC becomes 80, where UTF-8 would need
    // two and three bytes.
    EXPECT_EQ(data->data(QStringLiteral("text/rtf")), QByteArray("{\\rtf1 caf\xE9 \x80}"));

    clipboardClear();
    EXPECT_FALSE(clipboardHasText(clipboardFormatText));
    EXPECT_FALSE(clipboardHasText(clipboardFormatRtf));
}
