// Ordinary text of great size in the project notes, the way a user puts it there: the main
// window's notes are unlocked, a text is pasted into the documentation box from the clipboard
// (its popup's "Paste"), the project is saved with "Save Project" and opened again, and the box
// is drawn. Each phase is timed on its own; each shape runs once. A paste the box refuses, or a
// project that does not open again, is counted (refused = 1, reopen_failed = 1) with the message
// as the label. Runs on the offscreen platform.

#include "bench/bench_main.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/scoped_user_settings.h"
#include "ui/ProgramWindows.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

// A received log, one line of about 42 characters per telegram: n lines.
QString log(int lines)
{
    QString text;
    text.reserve(qsizetype(lines) * 43);
    for (int line = 0; line < lines; ++line)
        text += QStringLiteral("10:%1 RX 02 31 30 2E 35 20 56 03 OK\n")
                    .arg(line % 100000, 13, 10, QLatin1Char('0'));
    return text;
}

// A short log, about 11 characters per line: n lines.
QString shortLog(int lines)
{
    QString text;
    text.reserve(qsizetype(lines) * 12);
    for (int line = 0; line < lines; ++line)
        text += QStringLiteral("RX %1 OK\n").arg(line % 100000, 5, 10, QLatin1Char('0'));
    return text;
}

// One line of n characters of words.
QString lineOfWords(int characters)
{
    return QStringLiteral("Sends the request and waits for the answer of the device. ")
        .repeated(characters / 58 + 1)
        .left(characters);
}

// One line of n characters of a hex dump.
QString hexDumpLine(int characters)
{
    return QStringLiteral("0A 1B 2C 3D 4E 5F ").repeated(characters / 18 + 1).left(characters);
}

// Draws the box and everything else pending.
void drawn(frmMain &window)
{
    QCoreApplication::processEvents();
    window.rtfDoc()->viewport()->repaint();
    QCoreApplication::processEvents();
}

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

void pastedSavedAndOpenedAgain(benchmark::State &state, QString (*shape)(int))
{
    const QString text = shape(int(state.range(0)));
    tess::test::ScopedUserSettings userSettings;
    QtEventPump pump;
    MdCommunication communication;
    ScopedInstall<MdCommunication> installedCommunication { communication };
    MdMain main { pump, communication };
    ScopedInstall<MdMain> installedMain { main };
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installedClipboard { clipboard };
    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("Pasted.ptp"));
    communication.createChannelObjects();
    modSequenceManagement::allocateSequenceLists();

    for (auto _ : state) {
        ProgramWindows windows;
        windows.loadMainWindow();
        windows.newProject();
        frmMain &window = *windows.mainWindow();
        window.resize(1000, 700);
        drawn(window);
        int16_t version = 0;
        window.EnableSave();
        if (!ProgramSettings::saveProjectFile(
                folder.path() + QLatin1Char('/'), QStringLiteral("Pasted"), version)) {
            state.SkipWithError("the project was not saved");
            return;
        }
        window.setDocumentationLock(false);
        clipboard.setText(text, ClipboardFormat::plainText);
        boxes.shown.clear();

        const double paste = secondsOf([&] {
            window.findChild<QAction *>(QStringLiteral("mnuNotePopPaste"))->trigger();
            drawn(window);
        });
        const bool refused = !boxes.shown.empty();
        const double save = secondsOf([&] {
            window.findChild<QAction *>(QStringLiteral("mnuFileSave"))->trigger();
            drawn(window);
        });
        windows.newProject();
        drawn(window);
        const double open = secondsOf([&] {
            windows.openProject(project, false, false);
            drawn(window);
        });
        const bool reopened = window.rtfDoc()->document()->characterCount() > text.size() / 2;
        const double close = secondsOf([&] {
            window.close();
            windows.unloadMainWindow();
        });
        state.SetIterationTime(open);
        state.counters["paste_s"] = paste;
        state.counters["save_s"] = save;
        state.counters["open_s"] = open;
        state.counters["close_s"] = close;
        state.counters["refused"] = refused ? 1 : 0;
        state.counters["reopen_failed"] = refused || reopened ? 0 : 1;
        if (!boxes.shown.empty())
            state.SetLabel(boxes.shown.back().text.section(QLatin1Char('\n'), -1).toStdString());
    }
}

void withSizes(benchmark::internal::Benchmark *benchmark, std::initializer_list<int64_t> sizes)
{
    for (const int64_t size : sizes)
        benchmark->Arg(size);
    benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

// Open time in step with the size: 25,000, 100,000 and 130,000 lines (about 1, 4.6 and 6 MB, the
// most characters a text may hold).
BENCHMARK_CAPTURE(pastedSavedAndOpenedAgain, log, log)->Apply([](auto *b) {
    withSizes(b, { 25000, 100000, 130000 });
});
BENCHMARK_CAPTURE(pastedSavedAndOpenedAgain, shortLog, shortLog)->Apply([](auto *b) {
    withSizes(b, { 21000 });
});
BENCHMARK_CAPTURE(pastedSavedAndOpenedAgain, lineOfWords, lineOfWords)->Apply([](auto *b) {
    withSizes(b, { 37500, 150000 });
});
BENCHMARK_CAPTURE(pastedSavedAndOpenedAgain, hexDumpLine, hexDumpLine)->Apply([](auto *b) {
    withSizes(b, { 150000 });
});

int main(int argc, char **argv)
{
    return tess::bench::runOffscreenBenchmarks<QApplication>(argc, argv);
}
