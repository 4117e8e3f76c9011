// Notes files of extreme shapes shown in the main window's documentation box, the way a user
// meets them: the program's window is loaded and shown, the project is opened with its notes
// file, the box is drawn, the window changes its size once (the box lays its text out again)
// and the window is closed. Each phase is timed on its own; each shape runs once, as the slow
// ones took minutes. A file the program refuses counts as shown at once (refused = 1).
// Runs on the offscreen platform.

#include "bench/bench_main.h"
#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "comm/QtEventPump.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/scoped_user_settings.h"
#include "ui/ProgramWindows.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

// The notes file's bytes for a shape of size n.
QByteArray oneWord(int letters)
{
    return "{\\rtf1 " + QByteArray(letters, 'a') + "}";
}

QByteArray accentedWord(int letters)
{
    // Each letter followed by a combining acute accent (U+0301).
    return "{\\rtf1 " + QByteArray("a\\u769?").repeated(letters) + "}";
}

// Accented words of four letters, each letter with an acute accent, n characters in
// paragraphs of about 100,000: the most accented text a box takes.
QByteArray accentedParagraphs(int characters)
{
    const QByteArray word = QByteArray("a\\u769?").repeated(4) + " ";
    constexpr int charactersOfWord = 9;
    constexpr int wordsPerParagraph = 99999 / charactersOfWord;
    QByteArray text = "{\\rtf1 ";
    for (int index = 0; index < characters / charactersOfWord; ++index)
        text += word + (index % wordsPerParagraph == wordsPerParagraph - 1 ? "\\par " : "");
    return text + "}";
}

QByteArray lineBreaksInOneParagraph(int breaks)
{
    return "{\\rtf1 " + QByteArray("x\\line ").repeated(breaks) + "}";
}

QByteArray shortParagraphs(int paragraphs)
{
    return "{\\rtf1 " + QByteArray("x\\par ").repeated(paragraphs) + "}";
}

// Letters each carrying 4,998 combining acute accents, twenty to a paragraph, blanks between:
// every word stays short enough for lines broken between words.
QByteArray heavilyAccentedLetters(int letters)
{
    const QByteArray letter = "a" + QByteArray("\\u769?").repeated(4998) + " ";
    QByteArray text = "{\\rtf1 ";
    for (int index = 0; index < letters; ++index)
        text += letter + (index % 20 == 19 ? "\\par " : "");
    return text + "}";
}

QByteArray oneLetterAccented(int accents)
{
    return "{\\rtf1 a" + QByteArray("\\u769?").repeated(accents) + "}";
}

// Every piece of text in a font of its own from the font table.
QByteArray ownFontEach(int pieces)
{
    QByteArray table = "{\\fonttbl";
    QByteArray text;
    for (int index = 0; index < pieces; ++index) {
        const QByteArray number = QByteArray::number(index);
        table += "{\\f" + number + " Font" + number + ";}";
        text += "{\\f" + number + " x}";
    }
    return "{\\rtf1 " + table + "}" + text + "}";
}

// Pieces of text alternating between two fonts, each piece its own group.
QByteArray twoFontsAlternating(int pieces)
{
    QByteArray text = "{\\rtf1 {\\fonttbl{\\f0 Serif;}{\\f1 Sans;}}";
    for (int index = 0; index < pieces; ++index)
        text += index % 2 == 0 ? "{\\f0 x}" : "{\\f1 y}";
    return text + "}";
}

// Latin, Hebrew and Arabic words in turn (the Hebrew and Arabic as "\\u" escapes), n characters
// in paragraphs of 99,990.
QByteArray mixedDirections(int characters)
{
    const QByteArray words
        = QByteArray("request ") + "\\u1513?\\u1500?\\u1493?\\u1501? " + "\\u1587?\\u1604?\\u1575?\\u1605? ";
    constexpr int charactersOfWords = 8 + 5 + 5;
    constexpr int wordsPerParagraph = 99990 / charactersOfWords;
    QByteArray text = "{\\rtf1 ";
    for (int index = 0; index < characters / charactersOfWords; ++index)
        text += words + (index % wordsPerParagraph == wordsPerParagraph - 1 ? "\\par " : "");
    return text + "}";
}

// Latin, Hebrew and Arabic letters in turn, without blanks, n characters in paragraphs of 99,999:
// the direction changes at every letter.
QByteArray mixedDirectionLetters(int characters)
{
    const QByteArray letters = "a\\u1513?\\u1587?";
    constexpr int lettersPerParagraph = 99999 / 3;
    QByteArray text = "{\\rtf1 ";
    for (int index = 0; index < characters / 3; ++index)
        text += letters + (index % lettersPerParagraph == lettersPerParagraph - 1 ? "\\par " : "");
    return text + "}";
}

// Ordinary notes for comparison: sentences in paragraphs of a few lines.
QByteArray ordinaryNotes(int paragraphs)
{
    return "{\\rtf1 "
        + QByteArray("Sends the request and waits for the answer of the device on the line. ")
              .repeated(4)
              .append("\\par ")
              .repeated(paragraphs)
        + "}";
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

void shownInTheDocumentationBox(benchmark::State &state, QByteArray (*shape)(int))
{
    const int size = int(state.range(0));
    tess::test::ScopedUserSettings userSettings;
    QtEventPump pump;
    MdCommunication communication;
    ScopedInstall<MdCommunication> installedCommunication { communication };
    MdMain main { pump, communication };
    ScopedInstall<MdMain> installedMain { main };
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("Shape.ptp"));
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
                folder.path() + QLatin1Char('/'), QStringLiteral("Shape"), version)) {
            state.SkipWithError("the project was not saved");
            return;
        }
        QFile notes(folder.filePath(QStringLiteral("Shape.ptn")));
        if (!notes.open(QIODevice::WriteOnly) || notes.write(shape(size)) < 0) {
            state.SkipWithError("the notes file was not written");
            return;
        }
        notes.close();
        boxes.shown.clear();

        const double open = secondsOf([&] {
            windows.openProject(project, false, false);
            drawn(window);
        });
        const double resize = secondsOf([&] {
            window.resize(900, 650);
            drawn(window);
        });
        const double close = secondsOf([&] {
            window.close();
            windows.unloadMainWindow();
        });
        state.SetIterationTime(open + resize + close);
        state.counters["open_s"] = open;
        state.counters["resize_s"] = resize;
        state.counters["close_s"] = close;
        state.counters["refused"] = boxes.shown.empty() ? 0 : 1;
        if (!boxes.shown.empty())
            state.SetLabel(boxes.shown.back().text.section(QLatin1Char('\n'), -1).toStdString());
    }
}

void withSizes(benchmark::internal::Benchmark *benchmark, std::initializer_list<int64_t> sizes)
{
    for (const int64_t size : sizes)
        benchmark->Arg(size);
    benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

} // namespace

BENCHMARK_CAPTURE(shownInTheDocumentationBox, oneWord, oneWord)->Apply([](auto *b) {
    withSizes(b, { 20000, 100000, 200000, 999000 });
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, accentedWord, accentedWord)->Apply([](auto *b) {
    withSizes(b, { 20000, 50000, 249999, 495000 });
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, accentedParagraphs, accentedParagraphs)->Apply([](auto *b) {
    withSizes(b, { 1000000, 5999999 });
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, lineBreaks, lineBreaksInOneParagraph)->Apply([](auto *b) {
    withSizes(b, { 40000, 49999, 400000 });
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, shortParagraphs, shortParagraphs)->Apply([](auto *b) {
    withSizes(b, { 19999 });
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, heavilyAccentedLetters, heavilyAccentedLetters)
    ->Apply([](auto *b) { withSizes(b, { 200 }); });
BENCHMARK_CAPTURE(shownInTheDocumentationBox, oneLetterAccented, oneLetterAccented)->Apply([](auto *b) {
    withSizes(b, { 99998 });
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, ownFontEach, ownFontEach)->Apply([](auto *b) {
    withSizes(b, { 19999 });
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, twoFontsAlternating, twoFontsAlternating)->Apply([](auto *b) {
    withSizes(b, { 19999 });
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, mixedDirections, mixedDirections)->Apply([](auto *b) {
    withSizes(b, { 1000000, 1190000 });
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, mixedDirectionLetters, mixedDirectionLetters)
    ->Apply([](auto *b) { withSizes(b, { 1000000 }); });
BENCHMARK_CAPTURE(shownInTheDocumentationBox, ordinary, ordinaryNotes)->Apply([](auto *b) {
    withSizes(b, { 100, 3000 });
});

int main(int argc, char **argv)
{
    return tess::bench::runOffscreenBenchmarks<QApplication>(argc, argv);
}
