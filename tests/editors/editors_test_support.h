/*
 * Gives the editor tests one starting state and replaces the services an editor reaches outside
 * itself. Settings, sequence lists and sequence clipboards are global, so the fixture resets them
 * both before and after each test; without this, one test's sequences would show up in the next.
 * Tests act through an editor and then read the lists or the fakes.
 */
#pragma once

#include "platform/Beeper.h"
#include "platform/ClipboardService.h"
#include "platform/HelpViewer.h"
#include "platform/InternalErrorReporter.h"
#include "platform/MessageBoxService.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "platform/fakes/FakeInternalErrorReporter.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/SequenceClipboard.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace editorstest {

using tess::test::Elements;
using tess::test::elementsOf;
using tess::test::sequenceOf;
using namespace tess::test::special;

class CountingBeeper final : public Beeper
{
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

// Fresh lists, clipboards and representation; every outside service a fake.
class EditorsTest : public ::testing::Test
{
protected:
    EditorsTest()
    {
        ProgramSettings::restoreDefaults();
        resetSequenceState();
    }
    // Runs while the members still exist, so the fakes stay installed during the reset.
    ~EditorsTest() override
    {
        resetSequenceState();
        ProgramSettings::restoreDefaults();
    }

    static void resetSequenceState()
    {
        using namespace modSequenceManagement;
        sequenceEditMode = 0;
        allocateSequenceLists();
        initSendSeqRecord(clipboardSendRecord);
        initReceiveSeqRecord(clipboardReceiveRecord);
        clipboardSequence.clear();
        clipboardText.clear();
    }

    // Searches all descendants by object name. A miss is a non-fatal failure and still returns
    // null, so callers that dereference at once count on the name.
    template <typename W = QWidget> static W *control(const QWidget &window, const QString &name)
    {
        W *widget = window.findChild<W *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    FakeMessageBox messages;
    FakeClipboard clipboard;
    FakeHelpViewer help;
    FakeInternalErrorReporter internalErrors;
    CountingBeeper beeper;
    // Declared after the fakes, so destroyed before the fakes they refer to.
    ScopedInstall<MessageBoxService> installMessages { messages };
    ScopedInstall<ClipboardService> installClipboard { clipboard };
    ScopedInstall<HelpViewer> installHelp { help };
    ScopedInstall<InternalErrorReporter> installInternalErrors { internalErrors };
    ScopedInstall<Beeper> installBeeper { beeper };
};

} // namespace editorstest
