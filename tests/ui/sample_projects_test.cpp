// The sample projects beside the program: each opens without a message with its notes, and runs
// against pseudo-terminal peers on the ports it names, as a user would run it on a real line.

#include "comm/SendMode.h"
#include "display/CommWindows.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/pty_peer.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/waiting.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/frmFind.h"
#include "ui/frmWelcome.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using tess::test::PtyPeer;

// CRC-16/MODBUS, worked out here bit by bit, low byte first as the line carries it.
std::string withModbusCrc(std::string frame)
{
    // The register starts at all ones and is shifted right, with 0xA001 as the bit-reversed form
    // of the polynomial 0x8005. For the request 01 03 00 00 00 02 it ends at 0x0BC4, so the bytes
    // C4 0B are appended.
    uint16_t crc = 0xFFFF;
    for (const char byte : frame) {
        // Where char is signed, a byte from 0x80 up would sign-extend and also flip the high half
        // of the register; the cast keeps the XOR to the low eight bits.
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    frame += static_cast<char>(crc & 0xFF);
    frame += static_cast<char>(crc >> 8);
    return frame;
}

// Puts the loaded main window between two pseudo-terminal peers. A test opens a sample, starts
// communication and then plays the remote device through com1 and com2. The program only advances
// while a helper runs idle passes, so traffic has to be awaited through shows() or
// readWhileRunning().
class SampleProjects : public uitest::LoadedMainWindow
{
protected:
    // The sequence lists as start-up allocates them, so that a case run on its own opens the sample.
    SampleProjects()
    {
        modSequenceManagement::allocateSequenceLists();
        // The members are already built when this body runs, so both slave paths exist. The map
        // has to be written before start(), because the samples name their ports COM1 and COM2.
        tess::test::writePortMap({ "COM1=" + com1.slavePath(), "COM2=" + com2.slavePath() });
    }
    // The channels close before the library binding and the peers go.
    ~SampleProjects() override { communication.stopCommunication(); }

    bool open(const QString &sample)
    {
        return ProgramSettings::openProject(
            frmWelcome::samplesFolder() + sample + QStringLiteral(".ptp"), true, false);
    }

    // Returns void because ASSERT_FALSE needs it. A failure here leaves only this method; the
    // calling test carries on with the failure recorded.
    void start()
    {
        communication.startCommunication();
        // The last message box usually gives the reason for a failed start; the check for empty
        // guards back().
        ASSERT_FALSE(communication.communicationStopped())
            << (boxes.shown.empty() ? std::string() : boxes.shown.back().text.toStdString());
    }

    // Runs idle passes, as the main loop does, until done holds.
    bool runUntil(const std::function<bool()> &done)
    {
        return tess::test::waitUntil(
            [&] {
                // The idle pass comes first, so done() judges the state after the work it waits
                // for.
                main.idleProcessing();
                return done();
            },
            60s);
    }

    QString asciiWindow() const
    {
        // Looked up and read afresh on each call, so a polling caller sees text added since the
        // last pass. The window must exist, as the result of findChild is not checked.
        return window->findChild<QPlainTextEdit *>(QStringLiteral("rtfWin_0"))->toPlainText();
    }

    bool shows(const QString &text)
    {
        return runUntil([&] { return asciiWindow().contains(text); });
    }

    // What the peer reads while the program runs; count bytes or what came within the limit.
    std::string readWhileRunning(PtyPeer &peer, std::size_t count)
    {
        std::string got;
        // The outcome of the wait is dropped on purpose: after a timeout the short string fails
        // the caller's comparison and shows what did arrive.
        runUntil([&] {
            // Asks only for the bytes still missing, so later traffic is left for the next read.
            // The 1 ms limit keeps the idle passes coming while the line is quiet.
            got += peer.readText(count - got.size(), 1ms);
            return got.size() >= count;
        });
        return got;
    }

    tess::test::ScopedCoreLibrary coreLibrary;
    PtyPeer com1;
    PtyPeer com2;
};

} // namespace

TEST_F(SampleProjects, eachOpensWithoutAMessageWithItsSequencesAndNotes)
{
    struct Case
    {
        const char *sample;
        int16_t sends;
        int16_t receives;
        // Expected CommSettings.CommType: 1 for the sample that monitors two ports, 0 for the
        // others.
        int16_t commType;
    };
    const Case cases[] = {
        { "ModemDiagnostics", 11, 7, 0 },
        { "PingPong", 4, 3, 0 },
        { "ModbusRtuMaster", 4, 6, 0 },
        { "MonitoringTwoPorts", 0, 3, 1 },
    };
    // The samples open one after another in the same window, so each must replace the lists of the
    // one before: after the 11 send sequences of ModemDiagnostics, PingPong has to report 4.
    for (const Case &row : cases) {
        SCOPED_TRACE(row.sample);
        ASSERT_TRUE(open(QLatin1String(row.sample)));
        // The streamed text is evaluated only when the expectation fails, that is when there is a
        // box for front() to return.
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
        EXPECT_EQ(ProgramSettings::projectName, QLatin1String(row.sample));
        EXPECT_FALSE(window->projectModified());
        EXPECT_EQ(modSequenceManagement::sendSeqCount, row.sends);
        EXPECT_EQ(modSequenceManagement::receiveSeqCount, row.receives);
        EXPECT_EQ(ProgramSettings::commSettings.CommType, row.commType);
        EXPECT_TRUE(window->notesMgr.rtfDocNotepadPart.contains(QStringLiteral("COM1"))) << "project notes";
        for (int16_t index = 0; index < row.receives; ++index) {
            const ReceiveSequenceRecord &record = modSequenceManagement::receiveSeqList[std::size_t(index)];
            // A receive sequence may explain itself in either field; the send sequences below need
            // their documentation filled.
            if (record.documentation.isEmpty() && record.comment.isEmpty())
                ADD_FAILURE() << "receive sequence " << index << " explains nothing";
        }
        for (int16_t index = 0; index < row.sends; ++index)
            EXPECT_FALSE(modSequenceManagement::sendSeqList[std::size_t(index)].documentation.isEmpty())
                << index;
    }
}

TEST_F(SampleProjects, modemDiagnosticsTalksToAModem)
{
    ASSERT_TRUE(open(QStringLiteral("ModemDiagnostics")));
    start();

    communication.sendSequenceByIndex(0, SendMode::SendOnce);
    // Reading the whole command here also empties the line, so the later read of four bytes starts
    // at the answer to RING.
    EXPECT_EQ(readWhileRunning(com1, 3), "AT\r");
    com1.write("\r\nOK\r\n");
    EXPECT_TRUE(shows(QStringLiteral("Modem: command accepted"))) << asciiWindow().toStdString();

    // A call rings and the project answers it by itself.
    com1.write("\r\nRING\r\n");
    EXPECT_EQ(readWhileRunning(com1, 4), "ATA\r");
    EXPECT_TRUE(shows(QStringLiteral("Incoming call - answered with ATA")));
}

TEST_F(SampleProjects, pingPongAnswersAPing)
{
    ASSERT_TRUE(open(QStringLiteral("PingPong")));
    start();

    com1.write("PING\r");
    EXPECT_EQ(readWhileRunning(com1, 5), "PONG\r");
    EXPECT_TRUE(shows(QStringLiteral("Ping received - answered with Pong")));
}

// The ASCII window shows the control characters of the traffic by name ("PING<CR>"); Find
// finds the project's sequences there as the window shows them, once per time they were sent.
TEST_F(SampleProjects, findLocatesTheSequencesWithControlCharactersInTheAsciiWindow)
{
    ASSERT_TRUE(open(QStringLiteral("PingPong")));
    ASSERT_EQ(ProgramSettings::commTabIndex, 0) << "the ASCII window";
    start();
    communication.sendSequenceByIndex(0, SendMode::SendOnce);
    EXPECT_EQ(readWhileRunning(com1, 5), "PING\r");
    communication.sendSequenceByIndex(2, SendMode::SendOnce);
    EXPECT_EQ(readWhileRunning(com1, 9), "STATUS?\r\n");
    communication.sendSequenceByIndex(3, SendMode::SendOnce);
    // Five bytes: STX, DLE, a space, the digit 0 and ETX.
    EXPECT_EQ(readWhileRunning(com1, 5), std::string("\x02\x10 0\x03", 5));
    com1.write("PONG\r");
    // Once the answer is displayed, the window holds all the traffic the searches below rely on,
    // and communication can stop.
    ASSERT_TRUE(shows(QStringLiteral("Pong received"))) << asciiWindow().toStdString();
    window->execUserStop();
    main.idleProcessing();

    window->findChild<QAction *>(QStringLiteral("mnuEditFindSequence"))->trigger();
    frmFind *dialog = window->findChild<frmFind *>(QStringLiteral("frmFind"));
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QTabBar *>(QStringLiteral("tbsFind"))->setCurrentIndex(0);
    auto *sends = dialog->findChild<QComboBox *>(QStringLiteral("ComboSend"));
    auto *findSend = dialog->findChild<QPushButton *>(QStringLiteral("cmdFindSendSequence"));
    const auto selected = [&] { return window->commWindows().rtfWin(0)->textCursor().selectedText(); };
    struct Case
    {
        // Row in the combo box, one above the sequence index: sequences 0, 2 and 3 sent above are
        // rows 1, 3 and 4.
        int pick;
        QString shown;
    };
    // CR and LF appear by name alone, while STX, DLE and ETX appear as the name followed by the
    // character itself.
    const Case cases[] = {
        { 1, QStringLiteral("PING<CR>") },
        { 3, QStringLiteral("STATUS?<CR><LF>") },
        { 4, QStringLiteral("<STX>\u0002<DLE>\u0010 0<ETX>\u0003") },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.pick);
        sends->setCurrentIndex(row.pick);
        QTest::mouseClick(findSend, Qt::LeftButton);
        EXPECT_EQ(selected(), row.shown);
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
        // The first click selected the only match, so a second one must run out and report the end
        // of the search.
        QTest::mouseClick(findSend, Qt::LeftButton);
        // Asserted rather than expected, because the next line reads element 0.
        ASSERT_EQ(boxes.shown.size(), 1u) << "sent once";
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Finished searching for send sequence"));
        // The next row expects no box after its first click, so this one must be gone.
        boxes.shown.clear();
    }

    dialog->findChild<QTabBar *>(QStringLiteral("tbsFind"))->setCurrentIndex(1);
    dialog->findChild<QComboBox *>(QStringLiteral("ComboReceive"))->setCurrentIndex(2);
    QTest::mouseClick(
        dialog->findChild<QPushButton *>(QStringLiteral("cmdFindReceiveSequence")), Qt::LeftButton);
    EXPECT_EQ(selected(), QStringLiteral("PONG<CR>"));
    EXPECT_TRUE(boxes.shown.empty());
    dialog->closeDialog();
}

TEST_F(SampleProjects, modbusMasterSendsWithItsCrcAndChecksTheAnswers)
{
    ASSERT_TRUE(open(QStringLiteral("ModbusRtuMaster")));
    start();

    communication.sendSequenceByIndex(0, SendMode::SendOnce);
    // The explicit length is needed because the frame contains zero bytes; without it the string
    // would end after 01 03. Six bytes plus two of CRC give the eight that are read.
    EXPECT_EQ(readWhileRunning(com1, 8), withModbusCrc(std::string("\x01\x03\x00\x00\x00\x02", 6)));

    // A reply with four data bytes, holding the register values 10 and 20.
    const std::string answer = withModbusCrc(std::string("\x01\x03\x04\x00\x0A\x00\x14", 7));
    com1.write(answer);
    EXPECT_TRUE(shows(QStringLiteral("Slave 1 answered with a valid CRC"))) << asciiWindow().toStdString();
    std::string disturbed = answer;
    // XOR with a non-zero value always changes the byte, so the CRC is certain to be wrong
    // whatever it was.
    disturbed.back() = static_cast<char>(disturbed.back() ^ 0x55);
    com1.write(disturbed);
    EXPECT_TRUE(shows(QStringLiteral("CRC error in the answer of slave 1")));
    // Counted after the error text has appeared: the good answer gave the one match, and the
    // disturbed one must not add another.
    EXPECT_EQ(asciiWindow().count(QStringLiteral("valid CRC")), 1);
}

TEST_F(SampleProjects, monitoringNamesBothDirectionsByTheirAliases)
{
    ASSERT_TRUE(open(QStringLiteral("MonitoringTwoPorts")));
    start();

    // The escape ends at P, which is no hexadecimal digit, so the frame is STX, PING, ETX.
    com1.write("\x02PING\x03");
    EXPECT_TRUE(shows(QStringLiteral("Terminal sent a frame"))) << asciiWindow().toStdString();
    // The reply comes in on the other port; the differing texts show that the two directions are
    // told apart.
    com2.write("\x06");
    EXPECT_TRUE(shows(QStringLiteral("Host acknowledged the frame"))) << asciiWindow().toStdString();
}
