// The display's hot path: received data rendered into all four representations with stamps on
// and copied into all four windows (offscreen), one idle pass per iteration. A pass brings the
// bytes that arrive during one wait at the target rate. Reported: bytes per second and CPU
// seconds per MB, with the windows empty (0 %) and at 90 % of their limit before the pass, so
// that the cost is seen to stay flat as the windows fill.

#include "bench/bench_main.h"
#include "display/CommDataRenderer.h"
#include "display/CommLogSink.h"
#include "display/CommWindows.h"
#include "display/CommWindowsHost.h"
#include "display/DisplayClock.h"
#include "project/settings/ProgramSettings.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int recordBytes = 256;

// Traffic in records, each with its own time stamp: 0 binary frames in both directions (the
// worst case for the ASCII window, with control-character names), 1 text lines in both
// directions, 2 a binary stream in one direction (one endless line in HEX, Decimal, Binary).
struct Traffic
{
    std::vector<std::vector<SequenceElement>> records;
    bool oneDirection;

    Traffic(int bytes, int kind)
        : oneDirection(kind == 2)
    {
        const bool text = kind == 1;
        std::mt19937 random(42u);
        std::uniform_int_distribution<int> value(text ? 32 : 0, text ? 126 : 255);
        for (int done = 0; done < bytes; done += recordBytes) {
            std::vector<SequenceElement> record(recordBytes + 1);
            for (int i = 0; i < recordBytes; ++i)
                record[i] = static_cast<SequenceElement>(value(random));
            if (text)
                record[recordBytes - 2] = 13, record[recordBytes - 1] = 10;
            record[recordBytes] = sequenceEndMarker;
            records.push_back(std::move(record));
        }
    }
};

struct Display
{
    SystemDisplayClock clock;
    NullCommLogSink log;
    // Stopped, every window is copied each pass; running, only the selected one.
    class Host final : public CommWindowsHost
    {
    public:
        bool running = false;
        bool commStopped() const override { return !running; }
        bool keyboardConsoleOn() const override { return false; }
        void enqueueSendSequence(const ClSequence &) override { }
        void stopCommunication() override { }
        void markCycleStart() override { }
        void updateLoadMonitor() override { }
        bool displayTooSlow() const override { return false; }
        void resetLoadMonitor() override { }
        void setDisplayModePanel(const QString &, bool) override { }
    } host;
    CommDataRenderer renderer { log, clock };
    CommWindows windows { renderer, host };

    Display(bool plain, bool running, int shownWindow)
    {
        host.running = running;
        ProgramSettings::commWindowModeEnabled = { true, true, true, true };
        ProgramSettings::commWindowPlainText = plain ? 1 : 0;
        ProgramSettings::commTabIndex = shownWindow;
        windows.resize(1000, 700);
        windows.show();
        windows.updateAfterOptionsChanged();
        windows.InitCommWindows();
        renderer.startHeaders(QStringLiteral("[COM1] - "), QStringLiteral("[COM2] - "));
    }

    void pass(const Traffic &traffic, int16_t &direction, int &ms)
    {
        const QDateTime now = QDateTime::currentDateTime();
        for (const auto &record : traffic.records) {
            direction = traffic.oneDirection ? 1 : direction ^ 1;
            ms = (ms + 1) % 1000;
            renderer.printHeader(direction, false, now, static_cast<int16_t>(ms));
            renderer.printAndLogIntCommData(direction, false, record, 0, recordBytes - 1);
        }
        renderer.flushLineBuffers(false);
        windows.copyCommWindowBuffers();
        windows.repaint(); // the next pass's event processing paints the shown window
    }

    // Empties the windows, then fills each to a share of its limit with lines as earlier
    // traffic leaves them (text lines in ASCII, long lines of numbers in the others), taken in
    // the way traffic is, so the windows stand as after a long run.
    void fill(double share)
    {
        windows.emptyWindowControls();
        const int32_t length = static_cast<int32_t>(share * CommWindowView::textLimit);
        if (length == 0)
            return;
        for (int i = 0; i < 4; ++i) {
            const std::string line = i == 0 ? std::string(78, 'x') + "\r\n" : std::string(1022, '7') + "\r\n";
            std::string text;
            while (static_cast<int32_t>(text.size()) < length)
                text += line;
            renderer.outputText(i, false, 2, std::string_view(text).substr(0, length));
        }
        windows.copyCommWindowBuffers();
        windows.repaint();
    }
};

void windowsPass(benchmark::State &state)
{
    const int passBytes = static_cast<int>(state.range(0));
    const double fillShare = state.range(1) / 100.0;
    const Traffic traffic(passBytes, static_cast<int>(state.range(2)));
    Display display(state.range(3) != 0, state.range(4) != 0, static_cast<int>(state.range(5)));
    int16_t direction = 0;
    int ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        display.fill(fillShare);
        state.ResumeTiming();
        display.pass(traffic, direction, ms);
    }
    const double megabytes = passBytes / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * passBytes);
    state.counters["cpu_s_per_MB"] = benchmark::Counter(
        megabytes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Render only, no window: the renderer's share of the cost.
void renderOnly(benchmark::State &state)
{
    const int passBytes = static_cast<int>(state.range(0));
    const Traffic traffic(passBytes, static_cast<int>(state.range(1)));
    Display display(false, false, 0);
    int16_t direction = 0;
    int ms = 0;
    for (auto _ : state) {
        const QDateTime now = QDateTime::currentDateTime();
        for (const auto &record : traffic.records) {
            direction = traffic.oneDirection ? 1 : direction ^ 1;
            ms = (ms + 1) % 1000;
            display.renderer.printHeader(direction, false, now, static_cast<int16_t>(ms));
            display.renderer.printAndLogIntCommData(direction, false, record, 0, recordBytes - 1);
        }
        display.renderer.flushLineBuffers(false);
        for (int i = 0; i < 4; ++i)
            display.renderer.windowBuffer(i).clear();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * passBytes);
    state.counters["cpu_s_per_MB"] = benchmark::Counter(
        passBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Pass sizes: 4 KB and 45 KB (15 ms at 3 MB/s); fill 0 % and 90 %; the three kinds of traffic;
// formatted (0) and plain (1) output; all four windows copied (0) or, as while communication
// runs, only the shown one (1); the shown window ASCII (0) or Binary (3).
BENCHMARK(windowsPass)
    ->ArgNames({ "pass_bytes", "fill_pct", "traffic", "plain", "running", "shown" })
    ->ArgsProduct({ { 4096, 46080 }, { 0, 90 }, { 0, 1, 2 }, { 0, 1 }, { 0 }, { 0, 3 } })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(windowsPass)
    ->ArgNames({ "pass_bytes", "fill_pct", "traffic", "plain", "running", "shown" })
    ->ArgsProduct({ { 46080 }, { 0, 90 }, { 0, 1, 2 }, { 0 }, { 1 }, { 0, 3 } })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(renderOnly)
    ->ArgNames({ "pass_bytes", "traffic" })
    ->ArgsProduct({ { 46080 }, { 0, 1, 2 } })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tess::bench::runOffscreenBenchmarks<QApplication>(argc, argv);
}
