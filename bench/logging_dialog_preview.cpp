// The logging dialog's preview of the file names while a base name is typed: one key typed into
// (or taken back from) a base of 2,000, 5,000 and 20,000 characters, after which the four file
// names are fitted to their labels again. Runs on the offscreen platform.

#include "bench/bench_main.h"
#include "display/MdLogFileSettings.h"
#include "ui/frmSaveLogFileDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

void keyInALongBase(benchmark::State &state)
{
    const QString base
        = QStringLiteral("/data/") + QString(state.range(0) - 10, u'x') + QStringLiteral("/run");
    MdLogFile::logBaseFilePath = base;
    MdLogFile::logAscii = MdLogFile::logHex = MdLogFile::logDecimal = MdLogFile::logBinary = true;
    frmSaveLogFileDlg dialog(nullptr);
    auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("textLogFileBase"));
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        box->setText(typed ? base + u'a' : base);
    }
}

} // namespace

BENCHMARK(keyInALongBase)
    ->ArgName("characters")
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return tess::bench::runOffscreenBenchmarks<QApplication>(argc, argv);
}
