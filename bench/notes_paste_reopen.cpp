// Ordinary text of great size in the project notes, the way a user puts it there: the main
// window's notes are unlocked, a text is pasted into the documentation box from the clipboard
// (its popup's "Paste"), the project is saved with "Save Project" and opened again, and the box
// is drawn. Each phase is timed on its own; each shape runs once. A paste the box refuses, or a
// project that does not open again, is counted (refused = 1, reopen_failed = 1) with the message
// as the label. Runs on the offscreen platform.

#include "bench/bench_main.h"
#include "bench/notes_bench_program.h"
#include "platform/fakes/FakeClipboard.h"

#include <QAction>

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

void pastedSavedAndOpenedAgain(benchmark::State &state, QString (*shape)(int))
{
    const QString text = shape(int(state.range(0)));
    notes_bench::Program program;
    FakeMessageBox &boxes = program.boxes;
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> installedClipboard { clipboard };
    const QString project = program.folder.filePath(QStringLiteral("Pasted.ptp"));

    for (auto _ : state) {
        ProgramWindows windows;
        frmMain *const shown = program.savedNewProject(windows, QStringLiteral("Pasted"));
        if (!shown) {
            state.SkipWithError("the project was not saved");
            return;
        }
        frmMain &window = *shown;
        window.setDocumentationLock(false);
        clipboard.setText(text, ClipboardFormat::plainText);
        boxes.shown.clear();

        const double paste = notes_bench::secondsOf([&] {
            window.findChild<QAction *>(QStringLiteral("mnuNotePopPaste"))->trigger();
            notes_bench::Program::drawn(window);
        });
        const bool refused = !boxes.shown.empty();
        const double save = notes_bench::secondsOf([&] {
            window.findChild<QAction *>(QStringLiteral("mnuFileSave"))->trigger();
            notes_bench::Program::drawn(window);
        });
        windows.newProject();
        notes_bench::Program::drawn(window);
        const double open = notes_bench::secondsOf([&] {
            windows.openProject(project, false, false);
            notes_bench::Program::drawn(window);
        });
        const bool reopened = window.rtfDoc()->document()->characterCount() > text.size() / 2;
        const double close = notes_bench::secondsOf([&] {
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

} // namespace

// Open time in step with the size: 25,000, 100,000 and 130,000 lines (about 1, 4.6 and 6 MB, the
// most characters a text may hold).
BENCHMARK_CAPTURE(pastedSavedAndOpenedAgain, log, log)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 25000, 100000, 130000 }, benchmark::kMillisecond);
});
BENCHMARK_CAPTURE(pastedSavedAndOpenedAgain, shortLog, shortLog)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 21000 }, benchmark::kMillisecond);
});
BENCHMARK_CAPTURE(pastedSavedAndOpenedAgain, lineOfWords, lineOfWords)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 37500, 150000 }, benchmark::kMillisecond);
});
BENCHMARK_CAPTURE(pastedSavedAndOpenedAgain, hexDumpLine, hexDumpLine)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 150000 }, benchmark::kMillisecond);
});

int main(int argc, char **argv)
{
    return tess::bench::runOffscreenBenchmarks<QApplication>(argc, argv);
}
