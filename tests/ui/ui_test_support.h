/*
 * Gives UI tests a fixture whose main window, project life cycle and platform services are test
 * doubles, put in place for as long as the fixture lives. Code under test reaches them through the
 * service interfaces, and the test then reads back what they recorded. Sequence lists, settings
 * and the sequence clipboard are global, so the fixture resets them both before and after the test
 * body. The modified state lives in the recording window alone: EnableSave sets it there and the
 * life cycle's DisableSave clears it.
 */
#pragma once

#include "platform/ClipboardService.h"
#include "platform/FileDialogService.h"
#include "platform/InternalErrorReporter.h"
#include "platform/MessageBoxService.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeFileDialog.h"
#include "platform/fakes/FakeInternalErrorReporter.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/ProjectLifeCycleServices.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"
#include "sequence/SequenceClipboard.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"
#include "tests/common/sequence_lists.h"
#include "ui/SequenceListPanes.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace uitest {

using tess::test::Elements;
using tess::test::elementsOf;
using tess::test::receiveNames;
using tess::test::sendNames;
using tess::test::sequenceOf;

// The main window as the lists and the project commands see it: records the calls, keeps the
// modified state and redraws the panes when they are given.
class RecordingMainWindow final : public NullMainWindowServices
{
public:
    // Entries stand in call order with the arguments joined in, so showSequenceDoc(2, 0) adds "doc
    // 2 0". Pane refreshes leave no entry.
    QStringList calls;
    bool modified = false;
    // Not owned. While it is null the refreshes do nothing; a test that sets it must keep the
    // panes alive as long as refreshes can arrive.
    SequenceListPanes *panes = nullptr;

    bool projectModified() const override { return modified; }
    void execUserStop() override { calls.append(QStringLiteral("stop")); }
    void EnableSave() override
    {
        modified = true;
        calls.append(QStringLiteral("EnableSave"));
    }
    void setPendingCommand(const QString &command) override
    {
        calls.append(QStringLiteral("pending ") + command);
    }
    void showSequenceDoc(int16_t send, int16_t receive) override
    {
        calls.append(QStringLiteral("doc %1 %2").arg(send).arg(receive));
    }
    void RefreshSendSeqList1() override
    {
        if (panes != nullptr)
            panes->RefreshSendSeqList1();
    }
    void RefreshReceiveSeqList1() override
    {
        if (panes != nullptr)
            panes->RefreshReceiveSeqList1();
    }
};

// The project life cycle's calls of the main window: the modified state is cleared on the
// recording main window, so both keep one state as the real window does.
class LifeCycleServices final : public DefaultProjectLifeCycleServices
{
public:
    explicit LifeCycleServices(RecordingMainWindow &window)
        : m_window(window)
    {
    }

    QStringList savedNotes;

    void DisableSave() override { m_window.modified = false; }
    // Writes no file: the path is kept in savedNotes for the test to check.
    QString SaveDocumentation(const QString &file) override
    {
        savedNotes.append(file);
        return QString();
    }

private:
    RecordingMainWindow &m_window;
};

// Fresh lists and project, every outside service a fake; restores what it changed.
class UiTest : public ::testing::Test
{
protected:
    // The members, and with them the installed fakes, are complete before this body runs. The
    // limits are set before resetState allocates the lists.
    UiTest()
    {
        ProgramSettings::maximumSequenceListSize = 1024;
        ProgramSettings::maximumSequenceLen = 1024;
        resetState();
    }

    // This body runs before the members are destroyed, so the reset still happens with the fakes
    // in place.
    ~UiTest() override { resetState(); }

    static void resetState()
    {
        using namespace modSequenceManagement;
        ProgramSettings::commSettings = CommSettingsRecord();
        ProgramSettings::commDisplayMode = 0;
        ProgramSettings::sequenceDisplayMode = 0;
        ProgramSettings::projectPath.clear();
        ProgramSettings::projectName.clear();
        allocateSequenceLists();
        initSendSeqRecord(clipboardSendRecord);
        initReceiveSeqRecord(clipboardReceiveRecord);
        clipboardSequence.clear();
        clipboardText.clear();
    }

    static void addSend(const QString &name, const Elements &elements = { 0x41 })
    {
        using namespace modSequenceManagement;
        // The slot at the current count is the first unused one: with two sequences in the list it
        // is index 2. It is filled before sendSeq_addNewElement runs.
        SendSequenceRecord &record = sendSeqList[std::size_t(sendSeqCount)];
        record.name = name;
        record.sequence = sequenceOf(elements);
        sendSeq_addNewElement();
    }

    static void addReceive(const QString &name, int16_t answerIndex, const Elements &elements = { 0x42 })
    {
        using namespace modSequenceManagement;
        ReceiveSequenceRecord &record = receiveSeqList[std::size_t(receiveSeqCount)];
        record.name = name;
        record.sequence = sequenceOf(elements);
        record.answerIndex = answerIndex;
        receiveSeq_addNewElement();
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest &box : boxes.shown)
            texts.append(box.text);
        return texts;
    }

    // Declaration order matters from here on: services keeps a reference to window, and each
    // ScopedInstall follows the object it is given. Members are destroyed in reverse, so each
    // installation ends while its object still exists.
    RecordingMainWindow window;
    ScopedInstall<MainWindowServices> installedWindow { window };
    LifeCycleServices services { window };
    ScopedInstall<ProjectLifeCycleServices> installedServices { services };
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installedClipboard { clipboard };
    FakeFileDialog fileDialogs;
    ScopedInstall<FileDialogService> installedFileDialogs { fileDialogs };
    FakeInternalErrorReporter internalErrors;
    ScopedInstall<InternalErrorReporter> installedInternalErrors { internalErrors };
};

} // namespace uitest
