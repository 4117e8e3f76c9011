// The sequence list panes with a full list (2047 sequences): rebuilding a pane, as a new
// project, a swap or a change of representation does, and redrawing one row (twice per
// iteration), as periodic sending does whenever it starts or stops, against redrawing all the
// rows in view. Runs on the offscreen platform.

#include "bench/bench_main.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "ui/ReceiveSeqList.h"
#include "ui/SendSeqList.h"
#include "ui/SequenceListPanes.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

void fillSendList()
{
    using namespace modSequenceManagement;
    ProgramSettings::maximumSequenceListSize = 2048;
    allocateSequenceLists();
    while (sendSeqCount < ProgramSettings::maximumSequenceListSize - 1) {
        SendSequenceRecord &record = sendSeqList[std::size_t(sendSeqCount)];
        record.name = QStringLiteral("Sequence %1").arg(sendSeqCount);
        for (int16_t byte = 0; byte < 16; ++byte)
            record.sequence.appendCharacter(int16_t((sendSeqCount + byte) % 256));
        record.repeat = 1;
        sendSeq_addNewElement();
    }
}

struct ShownPanes
{
    ShownPanes()
    {
        fillSendList();
        sendList.resize(600, 800);
        sendList.show();
        panes.RefreshSendSeqList1();
        QCoreApplication::processEvents();
    }

    SendSeqList sendList;
    ReceiveSeqList receiveList;
    SequenceListPanes panes { sendList, receiveList };
};

void rebuildFullSendPane(benchmark::State &state)
{
    ShownPanes shown;
    for (auto _ : state) {
        shown.panes.RefreshSendSeqList1();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * modSequenceManagement::sendSeqCount);
}
BENCHMARK(rebuildFullSendPane)->Unit(benchmark::kMillisecond);

void switchPeriodicSendingOfOneRow(benchmark::State &state)
{
    ShownPanes shown;
    SendSequenceRecord &record = modSequenceManagement::sendSeqList[5];
    for (auto _ : state) {
        record.repeatActive = -1;
        shown.sendList.updateItem(5, record.name, SequenceListPanes::sequenceText(record.sequence),
            SequenceListPanes::sendFlags(record));
        QCoreApplication::processEvents();
        shown.panes.resetRepeatSend();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(switchPeriodicSendingOfOneRow)->Unit(benchmark::kMicrosecond);

// For comparison with a one-row redraw: the whole visible pane drawn again.
void redrawWholeSendPane(benchmark::State &state)
{
    ShownPanes shown;
    for (auto _ : state) {
        shown.sendList.view().viewport()->update();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(redrawWholeSendPane)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return tess::bench::runOffscreenBenchmarks<QApplication>(argc, argv);
}
