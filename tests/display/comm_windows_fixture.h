/*
 * Builds a complete window set around a real renderer for each test. Text printed to the renderer
 * is flushed from its line buffers, and copyCommWindowBuffers then brings it into the views, where
 * the helpers read text, colour and selection. What the windows ask of their surroundings ends up
 * in the fakes' public fields, and tests also write such fields to set a state, for instance
 * host.stopped. The order of the fixture's members is part of the setup.
 */
#pragma once

// The four communication windows on the offscreen platform with the engine's side, the main
// window and the clipboard replaced by fakes; every setting the windows read or write is put
// back after each case.

#include "comm/MdCommunication.h"
#include "display/CommWindows.h"
#include "display/CommWindowsHost.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeClipboard.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"
#include "sequence/SequenceClipboard.h"
#include "tests/common/sequence_elements.h"
#include "tests/display/display_test_support.h"

#include <QTabBar>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace displaytest {

// The engine's side as the windows see it, recording what they ask of it.
class FakeHost final : public CommWindowsHost
{
public:
    bool stopped = true;
    bool console = false;
    bool tooSlow = false;
    std::vector<tess::test::Elements> sent;
    QString panelTip;
    int stops = 0;

    bool commStopped() const override { return stopped; }
    bool keyboardConsoleOn() const override { return console; }
    void enqueueSendSequence(const ClSequence &sequence) override
    {
        sent.push_back(tess::test::elementsOf(sequence));
    }
    void stopCommunication() override { ++stops; }
    void markCycleStart() override { }
    void updateLoadMonitor() override { }
    bool displayTooSlow() const override { return tooSlow; }
    // Takes back the overload a test has set, so a test that wants a second overload sets tooSlow
    // again.
    void resetLoadMonitor() override { tooSlow = false; }
    void setDisplayModePanel(const QString &toolTip, bool) override { panelTip = toolTip; }
};

// Menu clicks and pending commands go into the same list, which lets a test check their order
// among each other.
class RecordingMainWindow final : public NullMainWindowServices
{
public:
    QStringList commands;
    std::vector<int16_t> consoleKeys;
    int16_t sequenceMode = -1;
    void setPendingCommand(const QString &command) override { commands.append(command); }
    void keyboardConsoleKeyDown(int16_t &keyCode, int16_t &) override { consoleKeys.push_back(keyCode); }
    void setSequencesDisplayMode(int16_t &representation) override { sequenceMode = representation; }
    void mnuToolsStopSnapshotMode_Click() override { commands.append(QStringLiteral("stop snapshot")); }
    void mnuToolsStopLogging_Click() override { commands.append(QStringLiteral("stop logging")); }
};

// Keeps the program settings the windows read and write as they were.
class SettingsGuard
{
public:
    // The settings return to the values the member initialisers took when the guard was built. The
    // sequence clipboard is emptied instead, so no test finds what an earlier one copied.
    ~SettingsGuard()
    {
        ProgramSettings::commTabIndex = m_tab;
        ProgramSettings::sequenceDisplayMode = m_sequenceMode;
        ProgramSettings::commWindowPlainText = m_plain;
        ProgramSettings::commWindowModeEnabled = m_enabled;
        ProgramSettings::stampDate = m_date;
        ProgramSettings::controlCharNameInASCII = m_names;
        modSequenceManagement::clipboardSequence.clear();
        modSequenceManagement::clipboardText.clear();
    }

private:
    int32_t m_tab = ProgramSettings::commTabIndex;
    int32_t m_sequenceMode = ProgramSettings::sequenceDisplayMode;
    int16_t m_plain = ProgramSettings::commWindowPlainText;
    std::array<bool, 4> m_enabled = ProgramSettings::commWindowModeEnabled;
    bool m_date = ProgramSettings::stampDate;
    bool m_names = ProgramSettings::controlCharNameInASCII;
};

class CommWindowsTest : public testing::Test
{
protected:
    // Members are built from top to bottom and destroyed in reverse. The guard comes first, so it
    // saves the settings before SetUp changes them and restores them after the windows are gone.
    // The fakes stand before the objects that hold references to them.
    SettingsGuard guard;
    MdCommunication engine;
    ScopedInstall<MdCommunication> installedEngine { engine };
    RecordingMainWindow mainWindow;
    ScopedInstall<MainWindowServices> installedMainWindow { mainWindow };
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installedClipboard { clipboard };
    FakeClock clock;
    RecordingLog log;
    FakeHost host;
    CommDataRenderer renderer { log, clock };
    CommWindows windows { renderer, host };

    void SetUp() override
    {
        ProgramSettings::commWindowModeEnabled = { true, true, true, true };
        ProgramSettings::stampDate = false;
        ProgramSettings::controlCharNameInASCII = false;
        windows.resize(640, 360);
        // Qt reports children of a hidden window as not visible, so the checks on tabs and
        // overlays need the window shown.
        windows.show();
        windows.updateAfterOptionsChanged();
        windows.InitCommWindows();
        windows.setCommTabs();
        renderer.startHeaders(QStringLiteral("[TX] - "), QStringLiteral("[RX] - "));
    }

    void selectWindow(int representation)
    {
        // The tab bar signals a change only when the index differs. The direct call to setCommTabs
        // brings the window up to date even if the tab was selected already.
        windows.tsTabCommunication()->setCurrentIndex(representation);
        windows.setCommTabs();
    }

    QString shown(int representation) const { return windows.rtfWin(representation)->windowText(); }

    // "AB" received on channel 2, then "C" sent on channel 1, shown in the windows.
    void showTwoChannels()
    {
        // Channels count from 0 here, so 1 is channel 2; the flag after it is true for received
        // data. The last argument is the milliseconds, shown as ".123".
        renderer.printHeader(1, true, at(14, 3, 22), 123);
        print(renderer, 1, bytesOf("AB"));
        renderer.printHeader(0, false, at(14, 3, 23), 0);
        print(renderer, 0, bytesOf("C"));
        renderer.flushLineBuffers(false);
        windows.copyCommWindowBuffers();
    }

    // The text colour at a window position.
    QColor colourAt(int representation, int position) const
    {
        QTextCursor cursor(windows.rtfWin(representation)->document());
        // A text cursor reports the format of the character before it, hence the step of one: for
        // position 0 the cursor stands at 1. The position must lie inside the text.
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color();
    }

    QString selectionOf(int representation) const
    {
        // Qt puts a paragraph separator, not '\n', where a selection crosses a line break;
        // comparisons across lines use the view's plainText.
        return windows.rtfWin(representation)->textCursor().selectedText();
    }
};

} // namespace displaytest
