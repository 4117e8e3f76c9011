#include "sequence/ClipboardFunctions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace Common_Function;

// The communication window puts plain text and then RTF of one selection on the clipboard;
// both must be there afterwards, the RTF as code page bytes under "text/rtf".
TEST(QtClipboard, plainTextAndRtfStayTogether)
{
    clipboardClear();
    const QString rtf = QString::fromUtf16(u"{\\rtf1 caf\u00E9 \u20AC}");

    clipboardSetText(QStringLiteral("caf\u00e9"), clipboardFormatText);
    clipboardSetText(rtf, clipboardFormatRtf);

    EXPECT_EQ(clipboardGetText(clipboardFormatText), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(clipboardGetText(clipboardFormatRtf), rtf);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("text/rtf")), QByteArray("{\\rtf1 caf\xE9 \x80}"));

    clipboardClear();
    EXPECT_FALSE(clipboardHasText(clipboardFormatText));
    EXPECT_FALSE(clipboardHasText(clipboardFormatRtf));
}
