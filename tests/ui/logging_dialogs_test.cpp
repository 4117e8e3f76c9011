// The logging dialog and the HTML template editor on the offscreen platform, controls found by
// their names: loading, the file-name preview, the save dialog, OK's checks, the template
// boxes' limit, "Back to Default" and Help.

#include "comm/MdMain.h"
#include "display/MdLogFileSettings.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeFileDialog.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/widgets/MaxLengthTextEdit.h"
#include "platform/widgets/Twips.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_log_settings.h"
#include "tests/common/scoped_state.h"
#include "tests/common/scoped_user_settings.h"
#include "ui/frmEditHTMLHeader.h"
#include "ui/frmSaveLogFileDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace L = MdLogFile;

namespace {

// Each fake stands before the ScopedInstall that refers to it. Members are destroyed in reverse
// order, so an installation ends while its fake still exists; keep that order when adding a
// service.
class LoggingDialogs : public testing::Test
{
protected:
    tess::test::ScopedUserSettings settings;
    tess::test::ScopedLogSettings logSettings;
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    FakeFileDialog fileDialogs;
    ScopedInstall<FileDialogService> installedFileDialogs { fileDialogs };
    FakeHelpViewer help;
    ScopedInstall<HelpViewer> installedHelp { help };
    tess::test::ScopedValue<QString> helpFolder { MdMain::current().helpFile, QStringLiteral("help") };

    // Looks the child up by object name and by class W, so a control of another class counts as
    // missing too. A miss is recorded with the name and gives null, as EXPECT does not end the
    // test.
    template <typename W = QWidget> static W *control(const QWidget &window, const char *name)
    {
        W *widget = window.findChild<W *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Going through QAbstractButton lets one helper serve push buttons, check boxes and radio
    // buttons. Directly connected slots run before click() returns, so a test can check the
    // outcome on its next line.
    static void click(const QWidget &window, const char *name)
    {
        control<QAbstractButton>(window, name)->click();
    }
    static QString shown(const QWidget &window, const char *name)
    {
        return control<QLabel>(window, name)->text();
    }
};

} // namespace

// The settings must be in place before the dialog is constructed, which is when it loads them.
// Numbers in the control names follow one order: 0 to 3 are ASCII, HEX, decimal and binary for the
// files, 0 to 2 are .txt, .htm and .rtf for the format, so format 1 gives /data/run_hex.htm.
TEST_F(LoggingDialogs, theDialogShowsTheSettingsAndTheFilesTheyCreate)
{
    L::logAscii = false;
    L::logHex = L::logDecimal = true;
    L::logFormat = 1;
    L::logAppendMode = false;
    L::logNoHeaders = true;
    L::logBaseFilePath = QStringLiteral("/data/run");
    frmSaveLogFileDlg dialog(nullptr);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Start Logging / Create Log File(s)"));
    EXPECT_TRUE(control<QAbstractButton>(dialog, "LogFileOption_1")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>(dialog, "optAppend_0")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>(dialog, "chkLogNoHeaders")->isChecked());
    EXPECT_FALSE(control<QAbstractButton>(dialog, "chkLogCommWindowDisabled")->isChecked());
    EXPECT_EQ(control<QLineEdit>(dialog, "textLogFileBase")->text(), QStringLiteral("/data/run"));
    EXPECT_EQ(shown(dialog, "labFileCreated_1"), QStringLiteral("/data/run_hex.htm"));
    EXPECT_FALSE(control(dialog, "labFileCreated_0")->isEnabled());
    EXPECT_TRUE(control(dialog, "labFileCreated_2")->isEnabled());
    // The dialog is never shown, so isVisible() would be false for each child; isVisibleTo() asks
    // whether the label would appear if the dialog did.
    EXPECT_TRUE(control(dialog, "labelHtmlHeader")->isVisibleTo(&dialog));

    // Each change shows at once: a suffix typed is not doubled, the link only for HTML.
    control<QLineEdit>(dialog, "textLogFileBase")->setText(QStringLiteral("/data/test_dec.txt"));
    // The known ending _dec.txt is taken off, which leaves /data/test, and the file's own ending
    // is put on with the extension of format 1: /data/test_dec.htm.
    EXPECT_EQ(shown(dialog, "labFileCreated_2"), QStringLiteral("/data/test_dec.htm"));
    click(dialog, "LogFileOption_2");
    EXPECT_EQ(shown(dialog, "labFileCreated_3"), QStringLiteral("/data/test_bin.rtf"));
    EXPECT_FALSE(control(dialog, "labelHtmlHeader")->isVisibleTo(&dialog));
    click(dialog, "CheckLog_0");
    EXPECT_TRUE(control(dialog, "labFileCreated_0")->isEnabled());

    // The save dialog fills in the folder and base name of the file chosen.
    fileDialogs.script = { FileDialogChoice { QStringLiteral("/data/other/night_asc.rtf"), 0 } };
    // The answer is scripted first because the click asks for it and uses it before returning. Of
    // night_asc.rtf only the base night remains.
    click(dialog, "cmdChangeLogFileBase");
    EXPECT_EQ(control<QLineEdit>(dialog, "textLogFileBase")->text(), QStringLiteral("/data/other/night"));
    EXPECT_EQ(shown(dialog, "labFileCreated_0"), QStringLiteral("/data/other/night_asc.rtf"));

    click(dialog, "cmdHelp");
    ASSERT_FALSE(help.asked.empty());
    EXPECT_EQ(help.asked.back().topic, 7);
}

// Three rounds with OK: no log ticked, as the first click unticks ASCII, then a base of blanks,
// then a valid choice. The box list grows over the rounds, which is why the second message is at
// index 1.
TEST_F(LoggingDialogs, okKeepsTheDialogOpenUntilTheChoicesNameLogFiles)
{
    L::logBaseFilePath = QStringLiteral("/data/run");
    frmSaveLogFileDlg dialog(nullptr);
    dialog.show();
    click(dialog, "CheckLog_0");
    click(dialog, "cmdOK");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.model().okFlag);
    // focusWidget() gives the child that last got setFocus() in this window, so the check holds
    // even when the window is not the active one.
    EXPECT_EQ(dialog.focusWidget(), control(dialog, "CheckLog_0"));
    ASSERT_EQ(boxes.shown.size(), 1u);

    click(dialog, "CheckLog_3");
    control<QLineEdit>(dialog, "textLogFileBase")->setText(QStringLiteral("   "));
    click(dialog, "cmdOK");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), control(dialog, "textLogFileBase"));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Please specify a log file directory and base name."));

    control<QLineEdit>(dialog, "textLogFileBase")->setText(QStringLiteral("/data/night_bin.txt"));
    click(dialog, "cmdOK");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.model().okFlag);
    EXPECT_EQ(L::logBaseFilePath, QStringLiteral("/data/night"));
    EXPECT_FALSE(L::logAscii);
    EXPECT_TRUE(L::logBinary);
}

TEST_F(LoggingDialogs, longFileNamesShowTheirTailAndANarrowLabelStillGetsText)
{
    L::logBaseFilePath = QStringLiteral("/data/") + QString(200, u'x') + QStringLiteral("/run");
    frmSaveLogFileDlg dialog(nullptr);
    QLabel *label = control<QLabel>(dialog, "labFileCreated_0");
    const QString text = label->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("... "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("x/run_asc.txt"))) << text.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->contentsRect().width());

    // A label narrower than the margin it keeps: the text gets as short as it can, and no shorter.
    QLabel narrow;
    // The margin is 200 twips, about 13 pixels at 96 dpi, so a width of 3 leaves less than
    // nothing. A path is then cut down to the mark alone, while abc, already shorter than the
    // four-character mark, stays whole.
    narrow.setFixedWidth(3);
    frmSaveLogFileDlg::fitTextToLabel(narrow, QStringLiteral("/data/run_asc.txt"));
    EXPECT_EQ(narrow.text(), QStringLiteral("... "));
    frmSaveLogFileDlg::fitTextToLabel(narrow, QStringLiteral("abc"));
    EXPECT_EQ(narrow.text(), QStringLiteral("abc"));
}

// A base of 20,000 characters typed in: each label shows "... " and the longest tail of its file
// name that fits the label less its margin, as cutting one character at a time would leave it.
TEST_F(LoggingDialogs, aVeryLongBaseShowsTheLongestTailThatFits)
{
    frmSaveLogFileDlg dialog(nullptr);
    const QString base = QStringLiteral("/data/") + QString(20000, u'x') + QStringLiteral("/run");
    control<QLineEdit>(dialog, "textLogFileBase")->setText(base);
    const char *const suffixes[] = { "_asc.txt", "_hex.txt", "_dec.txt", "_bin.txt" };
    for (int index = 0; index < 4; ++index) {
        const QLabel *label
            = control<QLabel>(dialog, QStringLiteral("labFileCreated_%1").arg(index).toLatin1());
        const QString name = base + QLatin1String(suffixes[index]);
        const QString text = label->text();
        const int width = label->contentsRect().width() - twipsToPixels(200, *label);
        ASSERT_TRUE(text.startsWith(QStringLiteral("... "))) << index;
        const QString tail = text.mid(4);
        EXPECT_TRUE(tail.endsWith(QStringLiteral("x/run") + QLatin1String(suffixes[index]))) << index;
        EXPECT_TRUE(name.endsWith(tail)) << index;
        // Two bounds pin the length: the text shown fits, and with one more character of the name
        // it would not. The first alone would accept a tail cut too far, the second alone one that
        // is too wide.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(text), width) << index;
        EXPECT_GT(
            label->fontMetrics().horizontalAdvance(QStringLiteral("... ") + name.right(tail.size() + 1)),
            width)
            << index;
    }
}

// The emit returns only after the editor has closed, so the timer has to run before it: the poll
// fires in the editor's own event loop, notes its parent and rejects it. Should the editor never
// open, editorOwner stays empty and the final check fails.
TEST_F(LoggingDialogs, theLinkOpensTheTemplateEditorOverTheDialog)
{
    L::logFormat = 1;
    frmSaveLogFileDlg dialog(nullptr);
    QString editorOwner;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (editor == nullptr || editor->objectName() != QLatin1String("frmEditHTMLHeader"))
            return;
        poll.stop();
        editorOwner = editor->parentWidget() ? editor->parentWidget()->objectName() : QString();
        editor->reject();
    });
    poll.start(1);
    emit control<QLabel>(dialog, "labelHtmlHeader")->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(editorOwner, QStringLiteral("frmSaveLogFileDlg"));
}

TEST_F(LoggingDialogs, theTemplateEditorStoresOnOkAndDefaultsApplyAtOnce)
{
    // The templates in effect at the start serve as the defaults, so they are copied before the
    // footer is replaced.
    const QString defaultHeader = L::htmlHeaderTemplate;
    const QString defaultFooter = L::htmlFooterTemplate;
    L::htmlFooterTemplate = QStringLiteral("</body>\r\n</html>\r\n");
    {
        frmEditHTMLHeader editor(nullptr);
        auto *footer = control<MaxLengthTextEdit>(editor, "txtFooter");
        EXPECT_EQ(control<MaxLengthTextEdit>(editor, "txtHeader")->text(), defaultHeader);
        EXPECT_EQ(footer->text(), L::htmlFooterTemplate);
        // Typed text goes in at the cursor, which has to stand behind the last line break for the
        // result checked below.
        footer->moveCursor(QTextCursor::End);
        QTest::keyClicks(footer, "<!-- end -->");
        QTest::keyClick(footer, Qt::Key_Return);
        click(editor, "cmdOK");
        EXPECT_EQ(L::htmlFooterTemplate, QStringLiteral("</body>\r\n</html>\r\n<!-- end -->\r\n"));
        EXPECT_EQ(L::htmlHeaderTemplate, defaultHeader);
    }
    {
        // "Back to Default", then Cancel: the defaults are in effect.
        frmEditHTMLHeader editor(nullptr);
        click(editor, "cmdDefault");
        EXPECT_EQ(control<MaxLengthTextEdit>(editor, "txtFooter")->text(), defaultFooter);
        click(editor, "cmdHelp");
        click(editor, "cmdCancel");
    }
    EXPECT_EQ(L::htmlFooterTemplate, defaultFooter);
    ASSERT_FALSE(help.asked.empty());
    EXPECT_EQ(help.asked.back().topic, 42);
}

TEST_F(LoggingDialogs, aTemplateBoxTakesNoMoreThan2048CharactersFromTheUser)
{
    frmEditHTMLHeader editor(nullptr);
    auto *box = control<MaxLengthTextEdit>(editor, "txtElement");
    EXPECT_EQ(box->maxLength(), 2048);

    // Typing stops at the limit; a line break counts as CR LF.
    box->setText(QString(2045, u'a'));
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, "bcde");
    // 2045 + 3 = 2048: b, c and d fit and e is dropped.
    EXPECT_EQ(box->text(), QString(2045, u'a') + QStringLiteral("bcd"));
    box->setText(QString(2047, u'a'));
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    // A break needs two characters, and 2047 + 2 = 2049 is over the limit, so the key adds nothing
    // instead of half a break.
    EXPECT_EQ(box->text().size(), 2047);

    // A paste keeps what fits; a selection it replaces makes room.
    QApplication::clipboard()->setText(QStringLiteral("12\r\n34"));
    box->setText(QString(2043, u'a'));
    box->moveCursor(QTextCursor::End);
    box->paste();
    // There is room for 2048 - 2043 = 5 of the 6 pasted characters: 1, 2, CR, LF and 3.
    EXPECT_EQ(box->text(), QString(2043, u'a') + QStringLiteral("12\r\n3"));
    box->selectAll();
    box->paste();
    // With the whole text selected the room is 2048 again, so all 6 characters go in.
    EXPECT_EQ(box->text(), QStringLiteral("12\r\n34"));

    // A longer template from the settings is shown whole; it only gets shorter.
    box->setText(QString(3000, u'a'));
    // setText() is not bound by the limit. At 3000 characters the b is refused, while Backspace
    // still works and leaves 2999, which is over the limit too.
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, "b");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QString(2999, u'a'));
}
