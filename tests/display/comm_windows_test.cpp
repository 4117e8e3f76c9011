/*
 * Drives the windows as the program would: tests print bytes or messages to the renderer, flush,
 * let the windows copy, and then look at text, colours, selection, clipboard and the calls the
 * fakes recorded. Much depends on host.stopped: stopped windows serve as a notes page, while in a
 * running session just the selected one follows the data and editing is blocked. Trimming,
 * snapshot marks, added line breaks, searching, copy and paste, keys, drops and the overload
 * switch are covered in turn.
 */
#include "platform/AnsiCodePage.h"
#include "platform/RtfReader.h"
#include "tests/common/test_environment.h"
#include "tests/display/comm_windows_fixture.h"

#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>

using namespace displaytest;

namespace {

TEST_F(CommWindowsTest, controlsCarryTheirNames)
{
    for (const char *name : { "tsTabCommunication", "rtfWin_0", "rtfWin_1", "rtfWin_2", "rtfWin_3",
             "PicCommModeDisabled", "picHighspeedLogging", "picSnapshotMode", "mnuRTFPopup" })
        EXPECT_NE(windows.findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;
    // The actions are looked up below the menu itself, so an action of the right name elsewhere in
    // the window would not do.
    for (const char *name : { "mnuRTFPopCut", "mnuRTFPopCopy", "mnuRTFPopPaste", "mnuRTFPopDelete",
             "mnuRTFPopSelectAll", "mnuRTFPopFind", "mnuRTFPopClearComm" })
        EXPECT_NE(windows.mnuRTFPopup()->findChild<QAction *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(windows.tsTabCommunication()->tabText(1), QStringLiteral("  HEX"));
}

TEST_F(CommWindowsTest, formattedOutputShowsTheColoursOfEachIndex)
{
    showTwoChannels();

    const QString text = shown(0);
    // A header begins with a line break, even the first one, so the text starts with an empty
    // line. The letters A and C occur in the data but not in stamps or headers, which lets indexOf
    // find the data below.
    EXPECT_EQ(text, QStringLiteral("\n14:03:22.123 [RX] - AB\n14:03:23.000 [TX] - C"));
    const QColor comments(4, 129, 6), channel1(37, 0, 167), channel2(208, 0, 0);
    EXPECT_EQ(colourAt(0, int(text.indexOf(QLatin1Char('[')))), comments);
    EXPECT_EQ(colourAt(0, int(text.indexOf(QLatin1Char('A')))), channel2);
    EXPECT_EQ(colourAt(0, int(text.indexOf(QLatin1Char('C')))), channel1);
    EXPECT_EQ(windows.rtfWin(0)->palette().color(QPalette::Base), QColor(255, 255, 255));
}

TEST_F(CommWindowsTest, plainOutputIsBlackAndBackgroundIsConvertedFromBlueGreenRed)
{
    ProgramSettings::commWindowPlainText = 1;
    // SettingsGuard does not cover the background colour, so the test puts it back itself. That
    // can happen right after updateAfterOptionsChanged, because the palette has taken the colour
    // by then.
    const int32_t back = ProgramSettings::commWindowBackColor;
    ProgramSettings::commWindowBackColor = 0x0080FF; // orange: red 255, green 128, blue 0
    windows.updateAfterOptionsChanged();
    ProgramSettings::commWindowBackColor = back;
    print(renderer, 1, bytesOf("AB"));
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    EXPECT_EQ(colourAt(1, int(shown(1).indexOf(QLatin1Char('4')))), QColor(Qt::black));
    EXPECT_EQ(windows.rtfWin(1)->palette().color(QPalette::Base), QColor(255, 128, 0));
}

TEST_F(CommWindowsTest, windowIsTrimmedFromTheFrontInBlocks)
{
    CommWindowView &view = *windows.rtfWin(0);
    view.setPlainText(QString(110000, QLatin1Char('a')));
    // The numbers put the limit at 108000 + 20000 = 128000 characters. Together 130000 would be
    // 2000 too many, yet 18000 go, which leaves 16000 free before the next trimming.
    renderer.printMessage(QString(20000, QLatin1Char('b')), false);
    windows.copyCommWindowBuffers();
    // Room for the new text is 108000: 110000 - 92000 = 18000 characters go, 112000 stay.
    EXPECT_EQ(view.windowText(), QString(92000, QLatin1Char('a')) + QString(20000, QLatin1Char('b')));

    // With more pending than fits, only the new text stays.
    renderer.printMessage(QString(120000, QLatin1Char('c')), false);
    // With 120000 pending there is room for just 8000 old characters, and the whole old text goes
    // rather than a part of it.
    windows.copyCommWindowBuffers();
    EXPECT_EQ(view.windowText(), QString(120000, QLatin1Char('c')));
}

TEST_F(CommWindowsTest, whileRunningOnlyTheSelectedWindowFollows)
{
    // The ASCII window stays empty while HEX is selected, but its text waits in the renderer's
    // buffer. The first copy after the stop delivers it, so nothing is lost by watching another
    // tab.
    host.stopped = false;
    selectWindow(1);
    print(renderer, 1, bytesOf("A"));
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    EXPECT_EQ(shown(1), QStringLiteral("41 "));
    EXPECT_EQ(shown(0), QString());
    host.stopped = true;
    windows.copyCommWindowBuffers();
    EXPECT_EQ(shown(0), QStringLiteral("A"));
}

// The mark sits on the last character of the triggering chunk; the window counts one position
// per line break where the buffer counts two, so line breaks before the mark must not move it.
TEST_F(CommWindowsTest, snapshotMarkSelectsTheTriggeringCharacterAfterLineBreaks)
{
    host.stopped = false;
    selectWindow(0);
    engine.snapshotArmed = true;
    // Stamps are switched off so that the shown text holds nothing but the data and the positions
    // can be counted. The lambda changes a copy of the current settings and is called on the spot.
    renderer.setSettings([] {
        DisplaySettings s = currentDisplaySettings();
        s.stampTime = s.stampNewLine = false;
        return s;
    }());
    print(renderer, 1, bytesOf("one\r\ntwo\r\nthree\r\n"));
    renderer.flushLineBuffers(false);
    windows.setCommTabs();
    EXPECT_EQ(windows.findChild<QWidget *>(QStringLiteral("picSnapshotMode"))->isVisible(), true);
    windows.copyCommWindowBuffers();
    EXPECT_EQ(shown(0), QString()) << "held back while waiting for the trigger";

    renderer.triggerSnapshot();
    // The true marks this chunk as the trigger. Its R is at 20 in the buffer, behind 17 characters
    // with three CR LF, but at 17 in the window, where the three breaks count once. Using the
    // buffer position directly would select a character further on.
    print(renderer, 1, bytesOf("fouR"), true);
    print(renderer, 1, bytesOf("\r\nfive"));
    renderer.flushLineBuffers(false);
    windows.setCommTabs();
    windows.copyCommWindowBuffers();
    EXPECT_EQ(shown(0), QStringLiteral("one\ntwo\nthree\nfouR\nfive"));
    EXPECT_EQ(selectionOf(0), QStringLiteral("R"));
    EXPECT_EQ(selectionOf(1), QString()) << "the HEX window is not shown while running";

    // A window trimmed behind the mark loses it.
    renderer.printMessage(QString(127990, QLatin1Char('x')), false);
    windows.copyCommWindowBuffers();
    EXPECT_EQ(selectionOf(0), QString());
    EXPECT_FALSE(renderer.windowBuffer(0).snapshot().hasMark());
}

TEST_F(CommWindowsTest, snapshotMarkMovesBackWithTheTrimmingAndIsForgottenAfterTheStop)
{
    host.stopped = false;
    selectWindow(1);
    engine.snapshotArmed = true;
    renderer.triggerSnapshot();
    // The HEX window shows these bytes as "01 02 ", with a blank behind each number. The last
    // character of the chunk is therefore a blank, and that is what the mark selects.
    print(renderer, 1, bytesOf("\x01\x02"), true);
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    renderer.printMessage(QString(120000, QLatin1Char('x')), false);
    windows.copyCommWindowBuffers();
    EXPECT_EQ(selectionOf(1), QStringLiteral(" ")) << "the blank after 02, moved back by the trimming";
    EXPECT_TRUE(renderer.windowBuffer(1).snapshot().hasMark());

    engine.snapshotArmed = false;
    windows.copyCommWindowBuffers();
    EXPECT_FALSE(renderer.windowBuffer(1).snapshot().hasMark()) << "applied once more, then cleared";
}

TEST_F(CommWindowsTest, tabsShowTheWindowOrTheOverlayInItsPlace)
{
    auto visible = [&](const char *name) {
        return windows.findChild<QWidget *>(QString::fromLatin1(name))->isVisible();
    };
    selectWindow(2);
    EXPECT_TRUE(visible("rtfWin_2"));
    EXPECT_FALSE(visible("rtfWin_0"));
    EXPECT_EQ(ProgramSettings::commTabIndex, 2);
    EXPECT_EQ(mainWindow.sequenceMode, 2) << "the lists follow the selected window";

    // Turning a mode off affects more than the view: what is printed afterwards is not collected
    // for that window either, so its buffer stays at length 0. The option has to be passed on with
    // updateAfterOptionsChanged before printing.
    ProgramSettings::commWindowModeEnabled[3] = false;
    windows.updateAfterOptionsChanged();
    print(renderer, 1, bytesOf("A"));
    renderer.flushLineBuffers(false);
    selectWindow(3);
    EXPECT_TRUE(visible("PicCommModeDisabled"));
    EXPECT_FALSE(visible("rtfWin_3"));
    EXPECT_EQ(renderer.windowBuffer(3).length(), 0);

    log.logging = true;
    log.windowsDisabled = true;
    // Setting the log's flags changes nothing on screen by itself; selectWindow calls setCommTabs,
    // which chooses between view and overlay.
    selectWindow(0);
    EXPECT_TRUE(visible("picHighspeedLogging"));
}

TEST_F(CommWindowsTest, overlayLinksAskTheMainWindow)
{
    auto click = [&](const char *name) {
        auto *label = windows.findChild<QLabel *>(QString::fromLatin1(name));
        const QString text = label->text();
        // The 6 is the length of href=" so start lies on the first character of the target, which
        // runs to the next quote. Sending the label's own target keeps the test tied to the link
        // the user would click, without needing its place on screen.
        const auto start = text.indexOf(QLatin1String("href=\"")) + 6;
        emit label->linkActivated(text.mid(start, text.indexOf(QLatin1Char('"'), start) - start));
    };
    click("lblClickStopSnapshot");
    click("lblClickStopLogging");
    click("labClickCommModeEnable");
    EXPECT_EQ(mainWindow.commands,
        (QStringList {
            QStringLiteral("stop snapshot"), QStringLiteral("stop logging"), QStringLiteral("Options2") }));
    // One stop over the three clicks: two of the links leave the communication running.
    EXPECT_EQ(host.stops, 1);
}

TEST_F(CommWindowsTest, nextTabSkipsDisabledWindowsAndEndsWhenOnlyOneIsOn)
{
    // From 0 the next enabled window is 2, and from there the search wraps round past 3 to 0.
    ProgramSettings::commWindowModeEnabled = { true, false, true, false };
    windows.updateAfterOptionsChanged();
    selectWindow(0);
    windows.selectNextCommTab();
    EXPECT_EQ(ProgramSettings::commTabIndex, 2);
    windows.selectNextCommTab();
    EXPECT_EQ(ProgramSettings::commTabIndex, 0);

    // With all four off, updateAfterOptionsChanged turns the first back on. selectNextCommTab then
    // finds no other window and must come to an end on the same tab instead of searching on.
    ProgramSettings::commWindowModeEnabled = { false, false, false, false };
    windows.updateAfterOptionsChanged();
    EXPECT_TRUE(ProgramSettings::commWindowModeEnabled[0]) << "one window stays on";
    windows.selectNextCommTab();
    EXPECT_EQ(ProgramSettings::commTabIndex, 0);
}

TEST_F(CommWindowsTest, copyPutsTheSelectionOnTheClipboardAsASequence)
{
    selectWindow(1);
    print(renderer, 1, bytesOf("ABC"));
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    CommWindowView &view = *windows.rtfWin(1);
    QTextCursor cursor(view.document());
    // In "41 42 43 " the second number starts at 3 and the third ends before 8, so the selection
    // leaves out the last blank.
    cursor.setPosition(3);
    cursor.setPosition(8, QTextCursor::KeepAnchor); // "42 43"
    view.setTextCursor(cursor);

    windows.commWindowCopy();
    EXPECT_EQ(clipboard.text(ClipboardFormat::plainText), QStringLiteral("42 43"));
    EXPECT_EQ(tess::test::elementsOf(modSequenceManagement::clipboardSequence),
        (tess::test::Elements { 0x42, 0x43 }));
    EXPECT_EQ(modSequenceManagement::clipboardText, QStringLiteral("42 43"));
    ClSequence found;
    EXPECT_TRUE(windows.commWindowGetSelectedSequence(found));
    EXPECT_EQ(tess::test::elementsOf(found), (tess::test::Elements { 0x42, 0x43 }));

    // An empty selection leaves the clipboard as it is.
    clipboard.setText(QStringLiteral("kept"), ClipboardFormat::plainText);
    // Moving the cursor without keeping the anchor drops the selection. Copying must then not
    // overwrite the clipboard, and commWindowGetSelectedSequence reports false.
    view.moveCursor(QTextCursor::End);
    windows.commWindowCopy();
    EXPECT_EQ(clipboard.text(ClipboardFormat::plainText), QStringLiteral("kept"));
    EXPECT_FALSE(windows.commWindowGetSelectedSequence(found));
}

// A line without end is broken every so often in the window, so that adding to it does not lay
// out all of it again; text taken from the window comes without these breaks.
TEST_F(CommWindowsTest, endlessLineIsShownInPiecesAndCopiedWhole)
{
    selectWindow(1);
    renderer.setSettings([] {
        DisplaySettings s = currentDisplaySettings();
        s.stampTime = s.stampNewLine = false;
        return s;
    }());
    // The line grows over four copies, so the breaks must also come out right when text is added
    // to a line already shown. The total is 4 * 500 * 3 = 6000 characters; at no more than 1030 a
    // block, that takes at least 6 blocks.
    for (int pass = 0; pass < 4; ++pass) {
        print(renderer, 1, bytesOf(std::string(500, 'A')));
        renderer.flushLineBuffers(false);
        windows.copyCommWindowBuffers();
    }
    CommWindowView &view = *windows.rtfWin(1);
    EXPECT_GE(view.document()->blockCount(), 6);
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.length(), 1030);

    view.selectAll();
    windows.commWindowCopy();
    QString expected;
    for (int i = 0; i < 2000; ++i)
        expected += QStringLiteral("41 ");
    EXPECT_EQ(clipboard.text(ClipboardFormat::plainText), expected);
    // The text on the clipboard is complete, but the sequence made from it is cut at
    // maximumSequenceLen.
    EXPECT_EQ(
        modSequenceManagement::clipboardSequence.size(), std::min(2000, ProgramSettings::maximumSequenceLen))
        << "at most the longest sequence";
}

TEST_F(CommWindowsTest, copyOfAnAsciiLineGivesItsBytes)
{
    selectWindow(0);
    // 0xA0 is a no-break space, which Qt turns into an ordinary blank when it gives out a document
    // as plain text. The copy has to return A0, not 20, and the single break of the window as 13,
    // 10.
    print(renderer, 1, bytesOf("A\xa0\r\nB"));
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    windows.rtfWin(0)->selectAll();
    windows.commWindowCopy();
    EXPECT_EQ(tess::test::elementsOf(modSequenceManagement::clipboardSequence),
        (tess::test::Elements { 'A', 0xA0, 13, 10, 'B' }));
}

// Find Next walks through the matches in the selected window, over the stamps and headers
// between the numbers, and starts again at the top after the last.
TEST_F(CommWindowsTest, findSelectsTheNextMatchAndStartsAgainAfterTheLast)
{
    selectWindow(1);
    // The first 41 and its 42 come from different channels with a stamp and header between them.
    // Channel 2 goes on with 41 42, so the window holds exactly two matches, one across the header
    // and one without a gap.
    renderer.printHeader(0, true, at(14, 3, 21), 500);
    print(renderer, 0, bytesOf("A"));
    renderer.printHeader(1, true, at(14, 3, 22), 7);
    print(renderer, 1, bytesOf("BAB"));
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    const ClSequence pattern = tess::test::sequenceOf({ 0x41, 0x42 });

    ASSERT_TRUE(windows.findSequence(pattern));
    const QString first = selectionOf(1);
    EXPECT_TRUE(first.startsWith(QStringLiteral("41"))) << first.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral("[RX] - 42"))) << first.toStdString();
    EXPECT_EQ(windows.findStartPosition(), windows.rtfWin(1)->textCursor().selectionEnd());

    ASSERT_TRUE(windows.findSequence(pattern));
    EXPECT_EQ(selectionOf(1), QStringLiteral("41 42"));
    EXPECT_EQ(windows.findStartPosition(), windows.rtfWin(1)->textCursor().selectionEnd());

    // The failed search sets the start back to 0 but leaves the selection alone. That reset is
    // what makes the following call find the first match again; the search does not wrap round
    // within one call.
    EXPECT_FALSE(windows.findSequence(pattern));
    EXPECT_EQ(windows.findStartPosition(), 0);
    EXPECT_EQ(selectionOf(1), QStringLiteral("41 42")) << "the last match stays selected";
    ASSERT_TRUE(windows.findSequence(pattern));
    EXPECT_EQ(selectionOf(1), first);
}

// A match runs over the line breaks the window adds to an endless line, and only over those.
TEST_F(CommWindowsTest, findRunsOverTheBreaksOfAnEndlessLine)
{
    selectWindow(0);
    renderer.setSettings([] {
        DisplaySettings s = currentDisplaySettings();
        s.stampTime = s.stampNewLine = false;
        return s;
    }());
    print(renderer, 1, bytesOf(std::string(1500, 'A') + "\r\nB"));
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    CommWindowView &view = *windows.rtfWin(0);
    const std::vector<int32_t> added = view.softBreaks();
    // Asserted and not just expected, because added[0] is read below.
    ASSERT_EQ(added.size(), 1u);

    // Starting two characters before the added break puts it in the middle of the match: A, A,
    // break, A, A. The selection spans 5 positions, from -2 to +3 around the break, while
    // plainText gives the four letters without it.
    windows.setFindStartPosition(added[0] - 2);
    ASSERT_TRUE(windows.findSequence(tess::test::sequenceOf({ 'A', 'A', 'A', 'A' })));
    EXPECT_EQ(view.textCursor().selectionStart(), added[0] - 2);
    EXPECT_EQ(view.textCursor().selectionEnd(), added[0] + 3);
    EXPECT_EQ(view.plainText(view.textCursor()), QStringLiteral("AAAA"));

    // The search continues behind the previous match and meets the real line end. This break is
    // data, so it matches 13, 10 and stays in the plain text.
    ASSERT_TRUE(windows.findSequence(tess::test::sequenceOf({ 'A', 13, 10, 'B' })));
    EXPECT_EQ(view.plainText(view.textCursor()), QStringLiteral("A\nB"));
}

// Copy puts the selection on the clipboard as plain text and as RTF with the colours it shows;
// a stopped window takes the RTF back with them.
TEST_F(CommWindowsTest, copyAndPasteCarryTheChannelColoursAsRichText)
{
    showTwoChannels();
    const QString text = shown(0);
    windows.rtfWin(0)->selectAll();
    windows.commWindowCopy();

    EXPECT_EQ(clipboard.text(ClipboardFormat::plainText), text);
    // RTF is a byte format but the clipboard hands it out as a string, so it is encoded to the
    // ANSI code page before reading.
    const RtfReader::Result copied
        = RtfReader::read(AnsiCodePage::encode(clipboard.text(ClipboardFormat::richText)));
    ASSERT_TRUE(copied.ok()) << copied.error.toStdString();
    EXPECT_EQ(copied.content.plainText(), text);
    std::map<QString, uint32_t> colours;
    for (const RtfParagraph &paragraph : copied.content.paragraphs)
        for (const RtfRun &run : paragraph.runs)
            colours[run.text] = run.format.colour.value_or(0);
    // The run colours are written as red, green, blue: 0xD00000 is 208, 0, 0, the colour of
    // channel 2 in the window. A run missing from the map would read as 0 and fail the comparison.
    EXPECT_EQ(colours[QStringLiteral("AB")], 0xD00000u);
    EXPECT_EQ(colours[QStringLiteral("C")], 0x2500A7u);
    EXPECT_EQ(colours[QStringLiteral("14:03:22.123 [RX] - ")], 0x048106u);

    windows.ClearCommWindows();
    windows.commWindowPaste();
    EXPECT_EQ(shown(0), text);
    EXPECT_EQ(colourAt(0, int(text.indexOf(QLatin1Char('A')))), QColor(208, 0, 0));
    EXPECT_EQ(colourAt(0, int(text.indexOf(QLatin1Char('C')))), QColor(37, 0, 167));

    // RTF that cannot be read leaves the plain text, pasted as a note.
    windows.ClearCommWindows();
    // The closing brace is missing, which makes the RTF unreadable. The plain text of the earlier
    // copy is still on the clipboard, so paste falls back to it, and the channel colours give way
    // to the comments colour.
    clipboard.setText(QStringLiteral("{\\rtf1 text"), ClipboardFormat::richText);
    windows.commWindowPaste();
    EXPECT_EQ(shown(0), text);
    EXPECT_EQ(colourAt(0, int(text.indexOf(QLatin1Char('A')))), QColor(4, 129, 6));
}

// A line the window broke to keep it short goes on the clipboard whole, as RTF too.
TEST_F(CommWindowsTest, richTextCopyOfAnEndlessLineHasNoAddedBreaks)
{
    selectWindow(1);
    renderer.setSettings([] {
        DisplaySettings s = currentDisplaySettings();
        s.stampTime = s.stampNewLine = false;
        return s;
    }());
    // 1000 bytes give 3000 characters, enough for at least 3 blocks of at most 1030. The selection
    // below starts at the second number, so it begins in the middle of a block and runs across
    // several added breaks.
    print(renderer, 1, bytesOf(std::string(1000, 'A')));
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    CommWindowView &view = *windows.rtfWin(1);
    ASSERT_GE(view.document()->blockCount(), 3);
    QTextCursor selection(view.document());
    selection.setPosition(3);
    selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    view.setTextCursor(selection);
    windows.commWindowCopy();
    const RtfReader::Result copied
        = RtfReader::read(AnsiCodePage::encode(clipboard.text(ClipboardFormat::richText)));
    ASSERT_TRUE(copied.ok()) << copied.error.toStdString();
    EXPECT_EQ(copied.content.paragraphs.size(), 1u);
    EXPECT_EQ(copied.content.plainText(), clipboard.text(ClipboardFormat::plainText));
}

TEST_F(CommWindowsTest, pasteWhileRunningSendsOnlyWithTheKeyboardConsole)
{
    selectWindow(1);
    // The text is read in the format of the selected window: in HEX "41 42" becomes the bytes 65
    // and 66.
    clipboard.setText(QStringLiteral("41 42"), ClipboardFormat::plainText);
    host.stopped = false;
    windows.commWindowPaste();
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(shown(1), QString());

    host.console = true;
    windows.commWindowPaste();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], (tess::test::Elements { 65, 66 }));

    // The console is still on here, so it is the stop that decides: the text now goes into the
    // window.
    host.stopped = true;
    windows.commWindowPaste();
    EXPECT_EQ(shown(1), QStringLiteral("41 42")) << "a stopped window is a notes page";
    EXPECT_EQ(colourAt(1, 0), QColor(4, 129, 6)) << "in the comments colour";
}

TEST_F(CommWindowsTest, keysOfTheWindow)
{
    selectWindow(1);
    print(renderer, 1, bytesOf("AB"));
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    CommWindowView *view = windows.rtfWin(1);

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->textCursor().selectedText(), QStringLiteral("41 42 "));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(ClipboardFormat::plainText), QStringLiteral("41 42 "));
    QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(mainWindow.commands, (QStringList { QStringLiteral("Clean"), QStringLiteral("Find") }));

    // Running: typing and deleting change nothing; the console gets the keys as filtered.
    host.stopped = false;
    // The shortcuts above may have left keys in the list. The cursor goes to the end next, which
    // drops the selection and fixes where the later note is written.
    mainWindow.consoleKeys.clear();
    view->moveCursor(QTextCursor::End);
    QTest::keyClick(view, Qt::Key_X);
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shown(1), QStringLiteral("41 42 "));
    // The Ctrl key itself (17) reaches the console as well.
    EXPECT_EQ(mainWindow.consoleKeys, (std::vector<int16_t> { 'X', 0, 17, 0, 17, 'N' }));

    // Nor does text dropped on it.
    auto drop = [&] {
        QMimeData mime;
        mime.setText(QStringLiteral("zz"));
        // Enter, move and drop are sent in the order of a real drag, so the view has its usual
        // chances to accept before the drop arrives.
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
        QDropEvent event(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    drop();
    EXPECT_EQ(shown(1), QStringLiteral("41 42 "));

    // Stopped: typing writes a note; a drop writes nothing.
    host.stopped = true;
    // The note gets a lower-case x, since no Shift is held, although the key code recorded for the
    // same key above is 'X'.
    QTest::keyClick(view, Qt::Key_X);
    EXPECT_EQ(shown(1), QStringLiteral("41 42 x"));
    drop();
    EXPECT_EQ(shown(1), QStringLiteral("41 42 x"));
}

// The windows take no drops, stopped or running, and give no text away by dragging: a drag
// taken as a move would delete it from the window.
TEST_F(CommWindowsTest, windowsTakeNoDropsAndStartNoDrags)
{
    selectWindow(1);
    print(renderer, 1, bytesOf("AB"));
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    CommWindowView *view = windows.rtfWin(1);
    QMimeData text;
    text.setText(QStringLiteral("zz"));
    // Through the window, as the desktop hands a drag over to the control under the pointer.
    QWindow *handle = windows.windowHandle();
    // Events given to the window handle carry positions relative to the whole window, so the
    // middle of the view is mapped to it first.
    const QPoint at = view->viewport()->mapTo(&windows, view->viewport()->rect().center());
    for (const bool stopped : { true, false }) {
        host.stopped = stopped;
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &enter);
        // Refusing can show in two ways, as an event not accepted or as one accepted with the
        // ignore action. The drop is sent all the same, to see that the text stays even then.
        EXPECT_TRUE(!enter.isAccepted() || enter.dropAction() == Qt::IgnoreAction) << stopped;
        QDropEvent dropped(
            QPointF(at), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &dropped);
        EXPECT_EQ(shown(1), QStringLiteral("41 42 ")) << stopped;
    }

    // A press inside the selection starts a new selection instead of a drag.
    view->selectAll();
    QTextCursor second(view->document());
    second.setPosition(1);
    // By default a Qt text view keeps the selection on such a press and waits for a drag. A
    // selection that is gone directly after the press, before any movement, shows that no drag can
    // begin from it.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->cursorRect(second).center());
    EXPECT_FALSE(view->textCursor().hasSelection());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->cursorRect(second).center());
    EXPECT_EQ(shown(1), QStringLiteral("41 42 "));
}

TEST_F(CommWindowsTest, popupMenuFollowsSelectionAndState)
{
    auto enabled = [&](const char *name) {
        return windows.mnuRTFPopup()->findChild<QAction *>(QString::fromLatin1(name))->isEnabled();
    };
    print(renderer, 1, bytesOf("A"));
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    // The menu is brought up to date for a given window on request, so the call is repeated after
    // the selection and the state have changed.
    windows.updateCommPopupMenu(0);
    EXPECT_FALSE(enabled("mnuRTFPopCopy"));
    EXPECT_TRUE(enabled("mnuRTFPopPaste"));
    windows.rtfWin(0)->selectAll();
    // With text selected, copying is the one edit action checked here that stays available in a
    // running window; cut, delete and paste would change its text.
    host.stopped = false;
    windows.updateCommPopupMenu(0);
    EXPECT_TRUE(enabled("mnuRTFPopCopy"));
    EXPECT_FALSE(enabled("mnuRTFPopCut"));
    EXPECT_FALSE(enabled("mnuRTFPopDelete"));
    EXPECT_FALSE(enabled("mnuRTFPopPaste"));

    // Clearing goes through the main window as the command "Clean", the same one Ctrl+W gives, and
    // not straight to the views.
    windows.mnuRTFPopup()->findChild<QAction *>(QStringLiteral("mnuRTFPopClearComm"))->trigger();
    EXPECT_EQ(mainWindow.commands, QStringList { QStringLiteral("Clean") });
}

TEST_F(CommWindowsTest, overloadSwitchesFormattedOutputToPlainTextOnce)
{
    print(renderer, 1, bytesOf("A"));
    renderer.flushLineBuffers(false);
    // The first overload changes the setting and the renderer's copy of it together; if just one
    // changed, the options and the output would disagree.
    host.tooSlow = true;
    windows.copyCommWindowBuffers();
    EXPECT_EQ(ProgramSettings::commWindowPlainText, 1);
    EXPECT_TRUE(renderer.settings().plainText);
    EXPECT_TRUE(mainWindow.displayTooSlowShown());
    EXPECT_EQ(host.panelTip, QStringLiteral("Switched to 'Plain Text' for Performance!"));

    host.tooSlow = false;
    windows.copyCommWindowBuffers();
    EXPECT_FALSE(mainWindow.displayTooSlowShown());
    EXPECT_EQ(host.panelTip, QStringLiteral("Communication Window Display Mode"));

    // The output is plain text already, so there is nothing left to switch and the panel gives
    // other advice. The flag is set anew because resetLoadMonitor clears it.
    host.tooSlow = true;
    windows.copyCommWindowBuffers();
    EXPECT_EQ(host.panelTip, QStringLiteral("Display output too slow. Try High Speed Logging!"));
}

// A picture of the windows with some traffic, for people to look at (build/screenshots/).
TEST_F(CommWindowsTest, screenshot)
{
#if defined(__SANITIZE_THREAD__)
    // Qt draws the picture on its own pooled threads, which synchronise inside the uninstrumented
    // library: ThreadSanitizer reports races there that are none of this program's.
    GTEST_SKIP() << "drawn by Qt's pooled threads, which ThreadSanitizer cannot follow";
#endif
    renderer.printHeader(0, true, at(14, 3, 21), 500);
    print(renderer, 0, bytesOf("AT+GMR\r\n"));
    renderer.printHeader(1, false, at(14, 3, 21), 512);
    // A hex escape takes in as many hex digits as follow. V and \r are none, so \x02 and \x03 end
    // where they should; a text starting with a digit or A to F would need a split literal.
    print(renderer, 1, bytesOf("\x02V2.4.11\x03\r\nOK\r\n"));
    renderer.printMessage(QStringLiteral("\r\n14:03:21.520 TESSALINE reports: a comment\r\n"), false);
    renderer.printHeader(0, false, at(14, 3, 22), 7);
    print(renderer, 0, bytesOf("ATI\r\n"));
    renderer.flushLineBuffers(false);
    windows.copyCommWindowBuffers();
    const QString folder
        = QString::fromStdString(tess::test::binaryDir()) + QStringLiteral("/../screenshots");
    // Saving a picture does not create folders, so without this step save would return false in a
    // fresh build tree.
    QDir().mkpath(folder);
    for (int i = 0; i < 4; ++i) {
        // Each window is selected before the picture is taken, since grab draws what is visible
        // and the other three are hidden.
        selectWindow(i);
        EXPECT_TRUE(windows.grab().save(folder + QStringLiteral("/comm_windows_%1.png").arg(i)));
    }
    engine.snapshotArmed = true;
    // Arming alone does not redraw anything; setCommTabs puts the snapshot overlay in the view's
    // place for the last picture.
    windows.setCommTabs();
    EXPECT_TRUE(windows.grab().save(folder + QStringLiteral("/comm_windows_snapshot_overlay.png")));
    engine.snapshotArmed = false;
}

} // namespace
