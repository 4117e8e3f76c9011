/*
 * Exercises the library's port functions over a pseudo-terminal: the peer writes and reads the
 * master while the library opens the slave as COM5. The fixture writes the port map before a test
 * opens the port, and its destructor closes the port whatever the test did. Received bytes arrive
 * asynchronously, so tests wait for the reported count before they read. Negative results are told
 * apart: -1 port out of range, -3 closed port, -100 nothing to read or a write still pending, -101
 * bad argument, -103 a failure whose number SioWinError returns.
 */
#include "tests/common/pty_peer.h"
#include "tests/corvalib/serial/serial_api.h"
#include "tests/corvalib/serial/slave_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace tess::test;
using namespace std::chrono_literals;
using namespace std::string_literals;

namespace {

// Port numbers count from 0, so COM5 is 4, COM6 is 5 and COM200 is 199.
constexpr int32_t com5 = 4;

// Waits until the port reports count bytes waiting; the count it reported last.
int32_t waitForReceived(SerialApi &api, int32_t port, int32_t count)
{
    int32_t waiting = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while ((waiting = api.SioRxQue(port)) < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    return waiting;
}

std::vector<uint8_t> getBytes(SerialApi &api, int32_t port, int32_t length)
{
    std::vector<uint8_t> buffer(static_cast<std::size_t>(length) + 16, 0);
    const int32_t n = api.SioGets(port, buffer.data(), length);
    // A negative result becomes an empty vector; cast to size_t as it is, it would ask for a huge
    // length.
    buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return buffer;
}

std::vector<uint8_t> bytes(std::initializer_list<int> values)
{
    return std::vector<uint8_t>(values.begin(), values.end());
}

// COM5 is the slave of a pseudo-terminal whose master plays the far end of the line.
class SerialPort : public ::testing::Test
{
protected:
    SerialPort() { writePortMap({ "COM5=" + peer.slavePath() }); }
    // A test that has already closed the port gets an ignored -3 here. Members are destroyed after
    // this body, so the library is still loaded for the call.
    ~SerialPort() override { api.SioDone(com5); }

    int32_t open(int32_t baud = 115200, int32_t errorChar = 63, int32_t flowMode = 0)
    {
        return api.SioResetExt(com5, 4096, 4096, baud, 0, 0, 8, errorChar, flowMode);
    }

    PtyPeer peer;
    SerialApi api;
};

TEST_F(SerialPort, mappedComNumberCarriesBytesBothWaysUnchanged)
{
    ASSERT_EQ(open(), 0);
    // The s suffix keeps the final zero byte, at which a plain C string would end. The CR here and
    // the newline sent later show that the line maps neither of them.
    peer.write("hello\r\xff\x00"s);
    ASSERT_EQ(waitForReceived(api, com5, 8), 8);
    EXPECT_EQ(getBytes(api, com5, 8), bytes({ 'h', 'e', 'l', 'l', 'o', '\r', 0xFF, 0x00 }));

    const auto sent = bytes({ 'a', 'b', '\n', 0xFF });
    EXPECT_EQ(api.SioPuts(com5, sent.data(), 4), 1);
    EXPECT_EQ(peer.read(4), sent);
    EXPECT_EQ(api.SioPutc(com5, 'z'), 1);
    EXPECT_EQ(peer.read(1), bytes({ 'z' }));
    EXPECT_EQ(api.SioDone(com5), 1);
}

TEST_F(SerialPort, rateReachesTheDeviceAndTimeoutsFoundAtOpenComeBackOnClose)
{
    ASSERT_TRUE(primeSlaveLine(peer.slavePath(), 1200, 1, 5));
    ASSERT_EQ(open(250000), 0);
    EXPECT_EQ(api.SioBaud(com5, 31250), 1);
    EXPECT_EQ(api.SioBaud(com5, 0), 1) << "a rate of 0 keeps the line as it is";
    ASSERT_EQ(api.SioDone(com5), 1);

    SlaveLine line;
    ASSERT_TRUE(readSlaveLine(peer.slavePath(), line));
    EXPECT_EQ(line.speed, 31250u) << "never B0, which would hang the line up";
    // The read timings set before the open, 1 and 5, are back after the close, while the last rate
    // and raw mode stay on the device.
    EXPECT_EQ(line.minimumBytes, 1);
    EXPECT_EQ(line.tenthsOfSecond, 5);
    EXPECT_FALSE(line.canonical);
}

TEST_F(SerialPort, rateZeroOpensInRawModeWithoutTouchingTheLine)
{
    ASSERT_TRUE(primeSlaveLine(peer.slavePath(), 1200, 0, 0));
    ASSERT_EQ(open(0), 0);
    peer.write("x\r"s);
    ASSERT_EQ(waitForReceived(api, com5, 2), 2) << "a cooked line would hold the bytes back";
    EXPECT_EQ(getBytes(api, com5, 2), bytes({ 'x', '\r' }));
    ASSERT_EQ(api.SioDone(com5), 1);

    SlaveLine line;
    ASSERT_TRUE(readSlaveLine(peer.slavePath(), line));
    EXPECT_EQ(line.speed, 1200u);
}

TEST_F(SerialPort, parityCheckingCountsAndDeliversEveryByteOnce)
{
    // With parity checking the kernel doubles every real 0xFF; the count of waiting bytes and
    // the bytes read are those the line carried.
    ASSERT_EQ(api.SioResetExt(com5, 4096, 4096, 9600, 2, 0, 8, 63, 0), 0);
    peer.write(bytes({ 0x01, 0xFF, 0x02, 0xFF }));
    ASSERT_EQ(waitForReceived(api, com5, 4), 4);
    // The four bytes are six once both 0xFF are doubled. Asking a second time must give the same
    // count, without counting a byte twice or using one up.
    EXPECT_EQ(api.SioRxQue(com5), 4);
    EXPECT_EQ(getBytes(api, com5, 4), bytes({ 0x01, 0xFF, 0x02, 0xFF }));
    EXPECT_EQ(api.SioRxQue(com5), 0);
}

TEST_F(SerialPort, xonXoffFlowSwallowsTheFlowCharacters)
{
    ASSERT_EQ(open(9600, 63, 2), 0);
    // The literal is split because B and C are hex digits: \x13B in one piece would be read as a
    // single escape. 0x13 stops the sender and 0x11 restarts it, and neither counts as data.
    peer.write("A\x13"
               "B\x11"
               "C"s);
    ASSERT_EQ(waitForReceived(api, com5, 3), 3);
    EXPECT_EQ(getBytes(api, com5, 8), bytes({ 'A', 'B', 'C' }));
}

TEST_F(SerialPort, portsOutsideTheRangeAreRefused)
{
    EXPECT_EQ(api.SioResetExt(256, 4096, 4096, 9600, 0, 0, 8, 63, 0), -1);
    EXPECT_EQ(api.SioResetExt(-1, 4096, 4096, 9600, 0, 0, 8, 63, 0), -1);
    EXPECT_EQ(api.SioDone(256), -1);
    EXPECT_EQ(api.SioGetc(300), -1);
}

TEST_F(SerialPort, everyPortFunctionRefusesAClosedPort)
{
    uint8_t buffer[4] = { 1, 2, 3, 4 };
    // The letters, buffer and lengths are valid ones, so an answer other than -3 would mean that a
    // function looked past the closed state of the port.
    const std::vector<std::pair<const char *, std::function<int32_t()>>> calls {
        { "SioParmsExt", [&] { return api.SioParmsExt(com5, 0, 0, 8, 63, 0); } },
        { "SioBaud", [&] { return api.SioBaud(com5, 9600); } },
        { "SioDone", [&] { return api.SioDone(com5); } },
        { "SioDTR", [&] { return api.SioDTR(com5, 'R'); } },
        { "SioRTS", [&] { return api.SioRTS(com5, 'S'); } },
        { "SioBrkSig", [&] { return api.SioBrkSig(com5, 'A'); } },
        { "SioCTS", [&] { return api.SioCTS(com5); } },
        { "SioTxClear", [&] { return api.SioTxClear(com5); } },
        { "SioRxClear", [&] { return api.SioRxClear(com5); } },
        { "SioTxQue", [&] { return api.SioTxQue(com5); } },
        { "SioRxQue", [&] { return api.SioRxQue(com5); } },
        { "SioStatus", [&] { return api.SioStatus(com5, -1); } },
        { "SioPutc", [&] { return api.SioPutc(com5, 'a'); } },
        { "SioPuts", [&] { return api.SioPuts(com5, buffer, 4); } },
        { "SioGetc", [&] { return api.SioGetc(com5); } },
        { "SioGets", [&] { return api.SioGets(com5, buffer, 4); } },
        { "SioUnGetc", [&] { return api.SioUnGetc(com5, 'a'); } },
    };
    for (const auto &[name, call] : calls)
        EXPECT_EQ(call(), -3) << name;
}

TEST_F(SerialPort, missingDeviceReadsAsPortNotFound)
{
    writePortMap({ "COM5=/dev/tessaline-no-such-tty" });
    EXPECT_EQ(open(), -103);
    int32_t number = 0;
    EXPECT_EQ(api.lastErrorText(&number), "The system cannot find the port specified.\r\n");
    EXPECT_EQ(number, 2);

    // COM200 has no built-in device and no entry.
    EXPECT_EQ(api.SioResetExt(199, 4096, 4096, 9600, 0, 0, 8, 63, 0), -103);
    api.lastErrorText(&number);
    EXPECT_EQ(number, 2);
}

TEST_F(SerialPort, aDeviceIsNeverSharedAndAnOpenPortIsNotOpenedOver)
{
    // Both names lead to the same slave, so opening COM6 (port 5) has to fail with error 5 while
    // COM5 holds the device.
    writePortMap({ "COM5=" + peer.slavePath(), "COM6=" + peer.slavePath() });
    ASSERT_EQ(open(), 0);
    int32_t number = 0;
    EXPECT_EQ(api.SioResetExt(5, 4096, 4096, 9600, 0, 0, 8, 63, 0), -103);
    api.lastErrorText(&number);
    EXPECT_EQ(number, 5);

    EXPECT_EQ(open(), -103);
    EXPECT_EQ(api.SioPutc(com5, 'k'), 1) << "the port opened first keeps working";
    EXPECT_EQ(peer.read(1), bytes({ 'k' }));
}

TEST_F(SerialPort, commandLettersAndLineResults)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(api.SioDTR(com5, 'X'), -101);
    EXPECT_EQ(api.SioRTS(com5, 'x'), -101);
    EXPECT_EQ(api.SioBrkSig(com5, 'Z'), -101);

    // A pseudo-terminal has no modem lines: switching one fails and says so instead of
    // passing for success, while the library's own record follows the command.
    EXPECT_EQ(api.SioRTS(com5, 'S'), -103);
    // The letter R asks for the library's record, not the device: after S it gives 2 for RTS but 1
    // for DTR, although both switches reported -103.
    EXPECT_EQ(api.SioRTS(com5, 'R'), 2);
    EXPECT_EQ(api.SioDTR(com5, 'S'), -103);
    EXPECT_EQ(api.SioDTR(com5, 'R'), 1);
    EXPECT_EQ(api.SioDTR(com5, 0x100 | 'C'), -103) << "only the low byte is the letter";
    EXPECT_EQ(api.SioDTR(com5, 'R'), 0);
    EXPECT_EQ(api.SioCTS(com5), 0);

    // The pseudo-terminal takes a break request and keeps no error flags.
    EXPECT_EQ(api.SioBrkSig(com5, 'A'), 1);
    EXPECT_EQ(api.SioBrkSig(com5, 'C'), 1);
    EXPECT_EQ(api.SioBrkSig(com5, 'D'), 0);
    EXPECT_EQ(api.SioStatus(com5, -1), 0);
}

TEST_F(SerialPort, framingTheLineCannotTakeIsRefusedAsBadParameterAndNotKept)
{
    ASSERT_EQ(open(), 0);
    int32_t number = 0;
    EXPECT_EQ(api.SioParmsExt(com5, 0, 1, 8, 63, 0), -103) << "one and a half stop bits need five data bits";
    api.lastErrorText(&number);
    EXPECT_EQ(number, 87);
    // The refused framing is not stored, so it does not spoil the next change (nor a reopen).
    EXPECT_EQ(api.SioBaud(com5, 9600), 1);
    // Parity 5 makes this call fail, yet its five data bits are valid in themselves. Had they been
    // kept, the 0xFF read below would come back as 0x1F.
    EXPECT_EQ(api.SioParmsExt(com5, 5, 0, 5, 63, 0), -103);
    peer.write("\xff"s);
    ASSERT_EQ(waitForReceived(api, com5, 1), 1);
    EXPECT_EQ(api.SioGetc(com5), 0xFF) << "the data bits of a refused change cut nothing";
    EXPECT_EQ(api.SioParmsExt(com5, 0, 1, 5, 63, 0), 0);
    EXPECT_EQ(api.SioParmsExt(com5, 2, 2, 7, 0, 3), -103) << "RTS toggle needs RS-485 support";
    EXPECT_EQ(api.SioBaud(com5, 19200), 1);
    // This changes framing and flow but passes no rate, so the 19200 set just before must survive
    // it up to the close.
    EXPECT_EQ(api.SioParmsExt(com5, 4, 2, 6, 0, 1), 0);
    ASSERT_EQ(api.SioDone(com5), 1);

    SlaveLine line;
    ASSERT_TRUE(readSlaveLine(peer.slavePath(), line));
    EXPECT_EQ(line.speed, 19200u);
}

TEST_F(SerialPort, writeArgumentsAndAWriteThatStaysPending)
{
    ASSERT_EQ(open(), 0);
    const std::vector<uint8_t> chunk(4096, 'w');
    EXPECT_EQ(api.SioPuts(com5, nullptr, 4), -101);
    EXPECT_EQ(api.SioPuts(com5, chunk.data(), 0), -101);
    EXPECT_EQ(api.SioPuts(com5, chunk.data(), -5), -101);

    // The peer reads nothing, so the line fills up; the library keeps the rest of the write.
    std::vector<uint8_t> accepted;
    int32_t result = 1;
    for (int i = 0; i < 1000 && result == 1; ++i) {
        // A chunk is filled with its own index modulo 256, so a lost, repeated or reordered chunk
        // breaks the comparison at the end.
        std::vector<uint8_t> numbered(chunk.size(), static_cast<uint8_t>(i));
        result = api.SioPuts(com5, numbered.data(), static_cast<int32_t>(numbered.size()));
        if (result == 1)
            accepted.insert(accepted.end(), numbered.begin(), numbered.end());
    }
    ASSERT_EQ(result, -100) << "a write while the previous one is pending";
    EXPECT_GT(api.SioTxQue(com5), 0);

    std::vector<uint8_t> arrived;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (arrived.size() < accepted.size() && std::chrono::steady_clock::now() < deadline) {
        // The short limit of 50 ms brings the loop back to SioTxQue often; one long read could
        // wait for bytes the library still holds.
        const auto got = peer.read(accepted.size() - arrived.size(), 50ms);
        arrived.insert(arrived.end(), got.begin(), got.end());
        api.SioTxQue(com5); // looking at the status moves the waiting write on
    }
    EXPECT_EQ(arrived, accepted);
}

TEST_F(SerialPort, pushedBackByteComesFirstEvenWhenItIsZero)
{
    ASSERT_EQ(open(), 0);
    peer.write("Z"s);
    ASSERT_EQ(waitForReceived(api, com5, 1), 1);
    // The low byte is taken, so 0x141 gives 65. The next read returns that byte alone, although
    // ten were asked for and Z is waiting.
    EXPECT_EQ(api.SioUnGetc(com5, 0x100 | 65), 0);
    EXPECT_EQ(getBytes(api, com5, 10), bytes({ 65 }));
    EXPECT_EQ(getBytes(api, com5, 10), bytes({ 'Z' }));

    EXPECT_EQ(api.SioUnGetc(com5, 0), 0);
    // A pushed-back 0 must be told apart from having none, so the value cannot double as the empty
    // mark. The -100 that follows shows it was handed out once.
    EXPECT_EQ(api.SioGetc(com5), 0);
    EXPECT_EQ(api.SioGetc(com5), -100);
}

TEST_F(SerialPort, dataMaskCutsBytesOnlyOnceDataBitsAreSet)
{
    ASSERT_EQ(open(0), 0);
    peer.write(bytes({ 0xC1 }));
    ASSERT_EQ(waitForReceived(api, com5, 1), 1);
    EXPECT_EQ(api.SioGetc(com5), 0xC1);

    ASSERT_EQ(api.SioParmsExt(com5, 0, 0, 7, 63, 0), 0);
    peer.write(bytes({ 0xC1 }));
    ASSERT_EQ(waitForReceived(api, com5, 1), 1);
    // 0xC1 is 1100 0001; seven data bits mask it with 0x7F and leave 0x41. A pseudo-terminal
    // passes all eight bits, so the cut is made in the library.
    EXPECT_EQ(api.SioGetc(com5), 0x41);
}

TEST_F(SerialPort, clearingDropsWaitingBytes)
{
    ASSERT_EQ(open(), 0);
    peer.write("old"s);
    ASSERT_EQ(waitForReceived(api, com5, 3), 3);
    // One byte is pushed back while three wait on the line, so the clear has to empty both places.
    EXPECT_EQ(api.SioUnGetc(com5, 'p'), 0);
    EXPECT_EQ(api.SioRxClear(com5), 0);
    EXPECT_EQ(api.SioRxQue(com5), 0);
    EXPECT_EQ(api.SioGetc(com5), -100) << "the pushed-back byte is dropped too";
    EXPECT_EQ(api.SioTxClear(com5), 0);
    EXPECT_EQ(api.SioTxQue(com5), 0);
}

TEST_F(SerialPort, winErrorWritesIntoTheBufferOrToStandardError)
{
    writePortMap({ "COM5=/dev/tessaline-no-such-tty" });
    ASSERT_EQ(open(), -103);

    // Ten characters and the closing null fill the 11 bytes, so the text is cut short but still
    // terminated.
    char small[11];
    EXPECT_EQ(api.SioWinError(small, sizeof small), 2);
    EXPECT_STREQ(small, "The system");

    testing::internal::CaptureStderr();
    EXPECT_EQ(api.SioWinError(nullptr, -1), 2);
    // Without a buffer the size picks the output: -1 stays silent and returns the number alone,
    // while 0 writes the text to standard error behind the function's name.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    EXPECT_EQ(api.SioWinError(nullptr, 0), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "SioWinError: The system cannot find the port specified.\r\n");
}

TEST_F(SerialPort, debugAnswersOnlyItsOwnCommand)
{
    // The accepted command comes back as the result, while 0 is answered with -1.
    EXPECT_EQ(api.SioDebug(82), 82);
    EXPECT_EQ(api.SioDebug(0), -1);
}

} // namespace
