// Closing the main window with an unchanged project, as the user does it: the close saves the
// window placement, the path settings and the text setup into the settings file. Once with the
// file the program itself writes (3 kB) and with that file grown to 5 and 10 MB by a section of
// 200,000 and 400,000 lines that the program does not know (written by hand or by another tool),
// which every write has to keep. Runs on the offscreen platform.
//
// Counters: the settings file's size, and how often one close replaced it.

#include "bench/bench_main.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/UserSettings.h"
#include "project/settings/SettingsStore.h"
#include "tests/common/file_replacements.h"
#include "tests/common/scoped_user_settings.h"
#include "tests/common/test_environment.h"
#include "ui/ProgramWindows.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

// A section of hand-written lines of 25 bytes each ("Line000123=a value kept.").
QByteArray bigSection(int lines)
{
    QByteArray text = "[Archive]\n";
    text.reserve(lines * 25 + 16);
    for (int line = 0; line < lines; ++line)
        text += "Line" + QByteArray::number(line).rightJustified(6, '0') + "=a value kept.\n";
    return text;
}

void closeMainWindow(benchmark::State &state)
{
    tess::test::isolateEnvironment();
    tess::test::ScopedUserSettings userSettings;
    FakeMessageBox boxes;
    const ScopedInstall<MessageBoxService> installedBoxes(boxes);
    ProgramWindows windows;
    MdCommunication::current().createChannelObjects();
    windows.loadMainWindow();
    frmMain &window = *windows.mainWindow();
    window.show();

    // The file as the program leaves it: every section it writes, then the big one when asked.
    ProgramSettings::saveUserSettings(false);
    window.Form_QueryUnload(frmMain::CloseReason::user);
    MdMain::current().quitRequested = false;
    const QString file = SettingsStore::userFilePath();
    if (state.range(0) != 0) {
        QFile settings(file);
        settings.open(QIODevice::Append);
        settings.write(bigSection(int(state.range(0))));
        settings.close();
        // Read as at start-up, where the program reads its settings from the file.
        SettingsStore::user().value(QStringLiteral("Archive"), QStringLiteral("Line000000"));
    }
    tess::test::FileReplacements replacements(file);
    int replaced = 0;
    for (auto _ : state) {
        window.Form_QueryUnload(frmMain::CloseReason::user);
        MdMain::current().quitRequested = false;
        replaced = replacements.take();
    }
    state.counters["file_MB"] = double(QFileInfo(file).size()) / 1e6;
    state.counters["replacements_per_close"] = replaced;
    windows.unloadMainWindow();
}

} // namespace

// The file the program writes, then grown to 5 MB and to 10 MB.
BENCHMARK(closeMainWindow)
    ->ArgName("extraLines")
    ->Arg(0)
    ->Arg(200000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return tess::bench::runOffscreenBenchmarks<QApplication>(argc, argv);
}
