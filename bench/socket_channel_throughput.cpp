// Received bytes from a loopback TCP peer on their whole road into the receive queue: a writer
// thread sends as fast as the kernel takes the bytes, the channel object (a TCP server channel)
// takes them in the socket's data events on the main thread and pushes them into the built
// libcorvalib.so's receive queue, and the main thread, as the receive loop does, reads the records
// out again. Every byte is checked against the sent pattern.
//
// In the same run the same peer feeds a plain QTcpSocket read on the main thread, and a blocking
// recv() loop: what the channel's road costs on top of reading a socket at all.

#include "binding/modDLLSupport.h"
#include "comm/ClCommChannel.h"
#include "tests/common/test_environment.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int16_t channelQueue = 2;
constexpr int recordWords = 8202;
constexpr int64_t bytesPerIteration = 64 << 20;

uint8_t patternByte(uint64_t index)
{
    return static_cast<uint8_t>((index * 131 + index / 251) & 0xFF);
}

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::AnyIPv4, 0) ? probe.serverPort() : 0;
}

// A loopback peer on a thread of its own: it connects once and then writes the pattern up to the
// target the benchmark raises each iteration.
class PatternWriter
{
public:
    explicit PatternWriter(quint16 port)
        : thread([this, port] { run(port); })
    {
    }
    ~PatternWriter()
    {
        stop = true;
        thread.join();
    }
    PatternWriter(const PatternWriter &) = delete;
    PatternWriter &operator=(const PatternWriter &) = delete;

    void sendMore(uint64_t count) { target += count; }
    bool failed() const { return failure.load(); }

private:
    void run(quint16 port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            failure = true;
        std::vector<uint8_t> chunk(65536);
        uint64_t sent = 0;
        while (!stop && !failure) {
            if (sent == target.load()) {
                std::this_thread::yield();
                continue;
            }
            const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(chunk.size(), target - sent));
            for (std::size_t i = 0; i < n; ++i)
                chunk[i] = patternByte(sent + i);
            const ssize_t written = ::send(fd, chunk.data(), n, MSG_NOSIGNAL);
            if (written <= 0)
                failure = true;
            else
                sent += static_cast<uint64_t>(written);
        }
        ::close(fd);
    }

    std::atomic<uint64_t> target { 0 };
    std::atomic<bool> stop { false };
    std::atomic<bool> failure { false };
    std::thread thread;
};

// Counts and checks received bytes against the pattern.
struct PatternCheck
{
    uint64_t next = 0;
    bool broken = false;

    void take(const uint8_t *bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            broken = broken || bytes[i] != patternByte(next + i);
        next += count;
    }
};

bool runIterations(benchmark::State &state, PatternWriter &writer, PatternCheck &check,
    const std::function<void()> &receiveSome)
{
    for (auto _ : state) {
        const uint64_t end = check.next + bytesPerIteration;
        writer.sendMore(bytesPerIteration);
        auto lastProgress = std::chrono::steady_clock::now();
        while (check.next < end) {
            const uint64_t before = check.next;
            receiveSome();
            if (check.broken || writer.failed()) {
                state.SkipWithError("a byte was lost, doubled or changed, or the peer failed");
                return false;
            }
            if (check.next != before)
                lastProgress = std::chrono::steady_clock::now();
            else if (std::chrono::steady_clock::now() - lastProgress > std::chrono::seconds(10)) {
                state.SkipWithError("no data for 10 s");
                return false;
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(check.next));
    return true;
}

void BM_TcpChannelIntoReceiveQueue(benchmark::State &state)
{
    if (!modDLLSupport::initCoreLibrary()) {
        state.SkipWithError(modDLLSupport::coreLibraryErrorText.toStdString().c_str());
        return;
    }
    modDLLSupport::libRXQueueErase();
    const quint16 port = freePort();
    ClCommChannel channel;
    channel.setQueueID(channelQueue);
    channel.setChannelSettings(QStringLiteral("SERVER:%1").arg(port));
    channel.openChannel();
    if (channel.channelStatus() != ChannelStatus::Open) {
        state.SkipWithError(channel.channelLastError().toStdString().c_str());
        return;
    }
    PatternWriter writer(port);
    PatternCheck check;
    std::vector<int16_t> record(recordWords);
    std::vector<uint8_t> bytes(recordWords);
    runIterations(state, writer, check, [&] {
        QCoreApplication::processEvents();
        for (int32_t n; (n = modDLLSupport::libRXQueueRead(record.data())) >= 0;) {
            check.broken = check.broken || record[0] != channelQueue || record[8] != 0;
            for (int32_t i = 0; i < n; ++i)
                bytes[static_cast<std::size_t>(i)]
                    = static_cast<uint8_t>(record[static_cast<std::size_t>(9 + i)]);
            check.take(bytes.data(), static_cast<std::size_t>(n));
        }
        check.broken = check.broken || channel.channelStatus() == ChannelStatus::Overflow;
    });
}

void BM_PlainQTcpSocketRead(benchmark::State &state)
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("cannot listen");
        return;
    }
    PatternWriter writer(server.serverPort());
    std::unique_ptr<QTcpSocket> peer;
    while (!peer) {
        QCoreApplication::processEvents();
        peer.reset(server.nextPendingConnection());
    }
    PatternCheck check;
    runIterations(state, writer, check, [&] {
        QCoreApplication::processEvents();
        const QByteArray bytes = peer->readAll();
        check.take(
            reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    });
}

void BM_PlainRecv(benchmark::State &state)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(listener, 1) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        state.SkipWithError("cannot listen");
        ::close(listener);
        return;
    }
    PatternWriter writer(ntohs(address.sin_port));
    const int fd = ::accept(listener, nullptr, nullptr);
    std::vector<uint8_t> buffer(65536);
    PatternCheck check;
    runIterations(state, writer, check, [&] {
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n > 0)
            check.take(buffer.data(), static_cast<std::size_t>(n));
    });
    ::close(fd);
    ::close(listener);
}

BENCHMARK(BM_TcpChannelIntoReceiveQueue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainQTcpSocketRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRecv)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    tess::test::isolateEnvironment();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
