// A long sequence of a project file of the oldest formats, through the program's own paths: opened
// with File > Open, sent from the send pane over a pseudo-terminal, saved with File > Save As and
// opened again; one longer than a channel sends at once is cut with the warning that says why.

#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/pty_peer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/scoped_state.h"
#include "tests/common/waiting.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/SendSeqList.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The bytes 0, 1, ... 255, 0, 1, ... of a sequence of length elements.
std::vector<uint8_t> countingBytes(int length)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < length; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    return bytes;
}

std::vector<uint8_t> bytesOf(const ClSequence &sequence)
{
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < sequence.size(); ++i)
        bytes.push_back(static_cast<uint8_t>(sequence.getCharacter(i)));
    return bytes;
}

// A version 5 project of one send sequence: decimal numbers between bars.
QByteArray legacyProject(int length)
{
    QByteArrayList numbers;
    for (const uint8_t byte : countingBytes(length))
        numbers.append(QByteArray::number(byte));
    return "VERSION\r\n5\r\n\r\nSEND\r\n0\r\nLong\r\n" + numbers.join('|') + "\r\n\r\n";
}

class LongSequences : public uitest::LoadedMainWindow
{
protected:
    LongSequences()
    {
        modSequenceManagement::allocateSequenceLists();
        EXPECT_TRUE(coreLibrary.start());
        tess::test::writePortMap({ "COM1=" + line.slavePath() });
        ProgramSettings::commSettings.CommChannelA = QStringLiteral("COM1");
    }
    // The channels close before the library binding and the peer go.
    ~LongSequences() override
    {
        communication.stopCommunication();
        modSequenceManagement::allocateSequenceLists();
    }

    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }

    void writeFile(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void trigger(const char *menuItem)
    {
        QAction *action = window->findChild<QAction *>(QLatin1String(menuItem));
        ASSERT_NE(action, nullptr) << menuItem;
        action->trigger();
    }

    // File > Open on the file in the folder.
    void open(const char *name)
    {
        fileDialogs.script.push_back({ path(name), 0 });
        trigger("mnuFileOpen");
    }

    // What the peer reads while the program runs its idle passes: count bytes, or what came.
    std::vector<uint8_t> readWhileRunning(std::size_t count)
    {
        std::vector<uint8_t> got;
        tess::test::waitUntil(
            [&] {
                main.idleProcessing();
                const std::vector<uint8_t> more = line.read(count - got.size(), 1ms);
                got.insert(got.end(), more.begin(), more.end());
                return got.size() >= count;
            },
            60s);
        return got;
    }

    const ClSequence &firstSendSequence() const { return modSequenceManagement::sendSeqList[0].sequence; }

    tess::test::ScopedCoreLibrary coreLibrary;
    tess::test::PtyPeer line;
    QTemporaryDir folder;
    // The editors' own limit, which the sequences of a project file are not cut to.
    tess::test::ScopedValue<int32_t> editorLimit { ProgramSettings::maximumSequenceLen, 1024 };
};

} // namespace

TEST_F(LongSequences, aLongLegacySequenceIsKeptSentAndSavedWhole)
{
    const std::vector<uint8_t> expected = countingBytes(3000);
    writeFile("Old.ptp", legacyProject(3000));
    open("Old.ptp");
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    ASSERT_EQ(modSequenceManagement::sendSeqCount, 1);
    ASSERT_EQ(bytesOf(firstSendSequence()), expected);

    auto *sendPane = window->findChild<SendSeqList *>(QStringLiteral("SendSeqList1"));
    ASSERT_NE(sendPane, nullptr);
    emit sendPane->sendRequested(0, SendMode::SendOnce);
    ASSERT_FALSE(communication.communicationStopped());
    EXPECT_EQ(readWhileRunning(expected.size()), expected);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();

    fileDialogs.script.push_back({ path("Saved"), 0 });
    boxes.script = { MsgBoxResult::yes }; // create Saved.ptp
    trigger("mnuFileSaveAs");
    ASSERT_EQ(ProgramSettings::projectName, QStringLiteral("Saved"));
    EXPECT_TRUE(communication.communicationStopped());

    boxes.shown.clear();
    open("Saved.ptp");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    EXPECT_EQ(bytesOf(firstSendSequence()), expected) << "read back whole";
}

TEST_F(LongSequences, aSequenceLongerThanAChannelSendsAtOnceIsCutWithTheReason)
{
    writeFile("Longer.ptp", legacyProject(4097));
    open("Longer.ptp");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("Non-standard project file which uses sequence sizes > 4096 bytes. The sequences have "
                       "been truncated to max. 4096 bytes. Please contact our support for more information."
                       "\n\nA longer sequence could not be sent: a channel transmits at most 4096 bytes at a "
                       "time."));
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::exclamation);
    ASSERT_EQ(bytesOf(firstSendSequence()), countingBytes(4096));

    // What was kept goes out whole.
    communication.sendSequenceByIndex(0, SendMode::SendOnce);
    EXPECT_EQ(readWhileRunning(4096), countingBytes(4096));
}
