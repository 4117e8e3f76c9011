// The receive matcher as the receive loop drives it: every received byte is offered to the
// receive-direction cursor of every active receive sequence, and a completed cursor is set back.
// 100 sequences keeping up with 1 MB/s of traffic need 100 million offers per second.

#include "sequence/ClSequence.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int16_t receiveCursor = 1;
constexpr std::size_t trafficBytes = 1 << 20;
constexpr int patternCount = 100;

using Elements = std::vector<SequenceElement>;

std::vector<uint8_t> randomTraffic()
{
    std::mt19937 random(1234u);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> traffic(trafficBytes);
    for (uint8_t &b : traffic)
        b = static_cast<uint8_t>(byte(random));
    return traffic;
}

// Shapes met in receive sequences: fixed frames, frames with "?" fields, optional bytes,
// masked and negated bytes. wildcardFirst makes every pattern start with a wildcard, so that
// each offer advances a cursor: the worst case.
std::vector<ClSequence> patterns(bool wildcardFirst)
{
    std::mt19937 random(99u);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(2, 10);
    auto bytes = [&](Elements &e, int n) {
        for (int i = 0; i < n; ++i)
            e.push_back(static_cast<SequenceElement>(byte(random)));
    };
    std::vector<ClSequence> result;
    for (int i = 0; i < patternCount; ++i) {
        Elements e;
        if (wildcardFirst)
            e.push_back(i % 2 ? SpecialCharacter::AnyByte : SpecialCharacter::OptionalByte);
        switch (i % 5) {
        case 0: // fixed frame
            bytes(e, length(random));
            break;
        case 1: // header, two free bytes, trailer
            bytes(e, 2);
            e.insert(e.end(), { SpecialCharacter::AnyByte, SpecialCharacter::AnyByte });
            bytes(e, 1);
            break;
        case 2: // optional padding inside
            bytes(e, 2);
            e.insert(e.end(), { SpecialCharacter::OptionalByte, SpecialCharacter::OptionalByte });
            bytes(e, 2);
            break;
        case 3: // status byte by mask
            e.insert(e.end(), { SpecialCharacter::MaskedByte, 0xF0, 0x30 });
            bytes(e, 3);
            break;
        default: // anything but a terminator, then the terminator
            bytes(e, 1);
            e.insert(e.end(), { SpecialCharacter::NotByte, 13, 13 });
            break;
        }
        ClSequence seq;
        for (SequenceElement element : e)
            seq.appendCharacter(element);
        seq.setNumOfCursors(2);
        result.push_back(seq);
    }
    return result;
}

void offerTraffic(benchmark::State &state, bool wildcardFirst)
{
    const std::vector<uint8_t> traffic = randomTraffic();
    std::vector<ClSequence> sequences = patterns(wildcardFirst);
    int64_t matches = 0;
    for (auto _ : state) {
        for (const uint8_t b : traffic) {
            for (ClSequence &seq : sequences) {
                if (seq.characterMatching(receiveCursor, b)) {
                    ++matches;
                    seq.setCursors(receiveCursor, 0);
                }
            }
        }
    }
    benchmark::DoNotOptimize(matches);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(traffic.size()) * patternCount);
    state.counters["matches"] = static_cast<double>(matches) / static_cast<double>(state.iterations());
}

void BM_MatcherTypicalPatterns(benchmark::State &state)
{
    offerTraffic(state, false);
}

void BM_MatcherWildcardFirstPatterns(benchmark::State &state)
{
    offerTraffic(state, true);
}

} // namespace

BENCHMARK(BM_MatcherTypicalPatterns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatcherWildcardFirstPatterns)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
