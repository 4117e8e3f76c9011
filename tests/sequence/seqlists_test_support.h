/*
 * Common ground for tests of the send and receive sequence lists. The fixture installs fakes for
 * the outside services, then allocates the lists, which are globals of modSequenceManagement and
 * not members. Tests fill them with addSend and addReceive, call the code under test, and read the
 * results from the lists, the fakes or the recorded window calls.
 */
#pragma once

#include "platform/ClipboardService.h"
#include "platform/InternalErrorReporter.h"
#include "platform/MessageBoxService.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeInternalErrorReporter.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/InternalError.h"
#include "sequence/MainWindowServices.h"
#include "sequence/SequenceClipboard.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_elements.h"
#include "tests/common/sequence_lists.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace seqlists {

using namespace tess::test::special;
using tess::test::Elements;
using tess::test::elementsOf;
using tess::test::receiveNames;
using tess::test::sendNames;
using tess::test::sequenceOf;

// Records the main window's list services in the order they were called.
class RecordingMainWindow final : public NullMainWindowServices
{
public:
    // Gets one entry for each call, repeats included, so a test can check the number of calls as
    // well as their order.
    QStringList calls;

    void EnableSave() override { calls.append(QStringLiteral("EnableSave")); }
    void RefreshSendSeqList1() override { calls.append(QStringLiteral("RefreshSend")); }
    void RefreshReceiveSeqList1() override { calls.append(QStringLiteral("RefreshReceive")); }
};

// Fresh lists of the default size, with every outside service replaced by a fake.
class SequenceListsTest : public ::testing::Test
{
protected:
    SequenceListsTest()
    {
        // Both limits are set before the allocation, so a value changed by an earlier test does
        // not carry over. Members are built before this body runs, so the fakes are already
        // installed here.
        ProgramSettings::maximumSequenceListSize = 1024;
        ProgramSettings::maximumSequenceLen = 1024;
        modSequenceManagement::allocateSequenceLists();
    }

    // Appends a send sequence the way the editor does: fill the placeholder, then add.
    static void addSend(const QString &name, const Elements &elements = { 1, 2 })
    {
        using namespace modSequenceManagement;
        // The placeholder sits just behind the counted records: with a count of 2, records 0 and 1
        // are in use and 2 is filled. It must be filled before sendSeq_addNewElement, which is
        // handed no data of its own.
        SendSequenceRecord &record = sendSeqList[static_cast<std::size_t>(sendSeqCount)];
        record.name = name;
        record.sequence = sequenceOf(elements);
        sendSeq_addNewElement();
    }

    static void addReceive(const QString &name, int16_t answerIndex, const Elements &elements = { 3 })
    {
        using namespace modSequenceManagement;
        ReceiveSequenceRecord &record = receiveSeqList[static_cast<std::size_t>(receiveSeqCount)];
        record.name = name;
        record.sequence = sequenceOf(elements);
        // Stored as given; nothing here checks that the index fits the send list, so tests can set
        // up whatever links they need.
        record.answerIndex = answerIndex;
        receiveSeq_addNewElement();
    }

    static std::vector<int16_t> answerIndexes()
    {
        std::vector<int16_t> answers;
        // Stops at the count, which leaves out the placeholder behind the last record.
        for (int i = 0; i < modSequenceManagement::receiveSeqCount; ++i)
            answers.push_back(modSequenceManagement::receiveSeqList[static_cast<std::size_t>(i)].answerIndex);
        return answers;
    }

    // Runs action, which must end in one internal error 1003 with this message.
    template <class Action> void expectIndexError(Action action, const char *message)
    {
        // A missing error is recorded as a failure without ending the test. Exceptions of other
        // types are not caught here and reach the test framework.
        try {
            action();
            ADD_FAILURE() << "no internal error, expected \"" << message << "\"";
        } catch (const InternalErrorException &error) {
            EXPECT_EQ(error.reportedNumber(), 1003);
            EXPECT_EQ(error.message(), QString::fromLatin1(message));
            EXPECT_EQ(error.source(), QStringLiteral("Tessaline.modSequenceManagement"));
        }
    }

    // The fakes are declared before the installs that refer to them. Members are destroyed in
    // reverse order, so each install ends while its fake still exists.
    RecordingMainWindow mainWindow;
    FakeClipboard clipboard;
    FakeMessageBox messageBox;
    FakeInternalErrorReporter errorReporter;

private:
    ScopedInstall<MainWindowServices> installedMainWindow { mainWindow };
    ScopedInstall<ClipboardService> installedClipboard { clipboard };
    ScopedInstall<MessageBoxService> installedMessageBox { messageBox };
    ScopedInstall<InternalErrorReporter> installedErrorReporter { errorReporter };
};

} // namespace seqlists
