/*
 * Checks the clipboard functions against a fake clipboard that is installed for the length of each
 * test. Text is written under a numeric format code and read back under the same code. The cases
 * cover how codes select a slot, and what empty, cleared and busy clipboards give.
 */
#include "platform/ClipboardService.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeClipboard.h"
#include "sequence/ClipboardFunctions.h"

#include <gtest/gtest.h>

using namespace Common_Function;

TEST(ClipboardFunctions, formatCodesSelectPlainTextAndRtf)
{
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installed(clipboard);

    clipboardSetText(QStringLiteral("plain"), clipboardFormatText);
    clipboardSetText(QStringLiteral("{\\rtf1 rich}"), clipboardFormatRtf);
    // 49161 is neither of the two known codes, so this write must store nothing and the fake still
    // ends with two entries.
    clipboardSetText(QStringLiteral("ignored"), 49161);

    EXPECT_EQ(clipboardGetText(clipboardFormatText), QStringLiteral("plain"));
    EXPECT_EQ(clipboardGetText(clipboardFormatRtf), QStringLiteral("{\\rtf1 rich}"));
    EXPECT_EQ(clipboardGetText(49161), QString());
    EXPECT_FALSE(clipboardHasText(49161));
    EXPECT_EQ(clipboard.contents.size(), 2u);
}

TEST(ClipboardFunctions, hasTextNeedsANonEmptyText)
{
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installed(clipboard);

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
    // Text is already present, so the empty results below can only come from the busy flag and not
    // from an empty clipboard.
    clipboard.contents[ClipboardFormat::plainText] = QStringLiteral("held");
    clipboard.busy = true;
    ScopedInstall<ClipboardService> installed(clipboard);

    clipboardSetText(QStringLiteral("new"), clipboardFormatText);

    EXPECT_EQ(clipboardGetText(clipboardFormatText), QString());
    EXPECT_FALSE(clipboardHasText(clipboardFormatText));
}
