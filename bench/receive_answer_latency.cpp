// Automatic answers as the peer sees them: the program's idle loop runs a Send/Receive
// communication on a pseudo-terminal COM port of the built libcorvalib.so with one receive
// sequence, "P" and any byte, answered by the send sequence "OK". A thread on the peer's side
// writes a poll, stamps the moment its last byte is written, and stamps the first byte of the
// answer it reads; it waits for the whole answer before the next poll. The counters give the
// answer latency (median, 99th percentile, extremes). Received data go to the silent display.
#include "bench/bench_main.h"
#include "bench/pty_communication.h"
#include "binding/modDLLSupport.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/sequence_elements.h"
#include "tests/common/test_environment.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string answer = "OK";

void defineSequences()
{
    using namespace modSequenceManagement;
    sendSeqList.assign(2, SendSequenceRecord());
    sendSeqCount = 1;
    sendSeqList[0].name = QStringLiteral("Answer");
    sendSeqList[0].sequence = tess::test::sequenceOf({ 'O', 'K' });
    receiveSeqList.assign(2, ReceiveSequenceRecord());
    receiveSeqCount = 1;
    ReceiveSequenceRecord &poll = receiveSeqList[0];
    poll.name = QStringLiteral("Poll");
    poll.sequence = tess::test::sequenceOf({ 'P', tess::test::special::Any });
    poll.answerIndex = 0;
}

// Polls up to `exchanges` times and returns the latencies in milliseconds; stops early when an
// answer is missing or wrong (wrong is then set).
std::vector<double> pollAndTime(tess::test::PtyPeer &line, std::size_t exchanges, bool &wrong)
{
    std::vector<double> latencies;
    for (std::size_t i = 0; i < exchanges; ++i) {
        line.write(std::vector<uint8_t> { 'P', static_cast<uint8_t>('0' + i % 10) });
        const auto written = Clock::now();
        const std::string first = line.readText(1, std::chrono::seconds(5));
        const auto arrived = Clock::now();
        const std::string rest = line.readText(answer.size() - 1, std::chrono::seconds(5));
        if (first + rest != answer) {
            wrong = true;
            break;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(arrived - written).count());
    }
    return latencies;
}

void BM_ReceiveAnswerLatency(benchmark::State &state)
{
    const auto exchanges = static_cast<std::size_t>(state.range(0));
    if (!modDLLSupport::initCoreLibrary()) {
        state.SkipWithError(modDLLSupport::coreLibraryErrorText.toStdString().c_str());
        return;
    }
    defineSequences();
    tess::bench::PtyCommunication engine;

    for (auto _ : state) {
        engine.communication.startCommunication();
        if (engine.communication.communicationStopped()) {
            state.SkipWithError("communication did not start");
            break;
        }
        bool wrong = false;
        std::vector<double> latencies;
        std::atomic<bool> peerDone { false };
        std::thread peer([&] {
            latencies = pollAndTime(engine.line, exchanges, wrong);
            peerDone = true;
        });
        while (!peerDone)
            engine.main.idleProcessing();
        peer.join();
        engine.communication.stopCommunication();
        if (wrong || latencies.size() < exchanges) {
            state.SkipWithError("an answer was lost or wrong");
            break;
        }
        state.counters["p50_ms"] = tess::bench::percentile(latencies, 0.5);
        state.counters["p99_ms"] = tess::bench::percentile(latencies, 0.99);
        state.counters["min_ms"] = *std::min_element(latencies.begin(), latencies.end());
        state.counters["max_ms"] = *std::max_element(latencies.begin(), latencies.end());
    }
}

} // namespace

BENCHMARK(BM_ReceiveAnswerLatency)
    ->ArgNames({ "exchanges" })
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    tess::test::isolateEnvironment();
    return tess::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
