// Notes files of extreme shapes shown in the main window's documentation box, the way a user
// meets them: the program's window is loaded and shown, the project is opened with its notes
// file, the box is drawn, the window changes its size once (the box lays its text out again)
// and the window is closed. Each phase is timed on its own; each shape runs once, as the slow
// ones took minutes. A file the program refuses counts as shown at once (refused = 1).
// Runs on the offscreen platform.

#include "bench/bench_main.h"
#include "bench/notes_bench_program.h"

#include <QFile>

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

void shownInTheDocumentationBox(benchmark::State &state, QByteArray (*shape)(int))
{
    const int size = int(state.range(0));
    notes_bench::Program program;
    FakeMessageBox &boxes = program.boxes;
    const QString project = program.folder.filePath(QStringLiteral("Shape.ptp"));

    for (auto _ : state) {
        ProgramWindows windows;
        frmMain *const shown = program.savedNewProject(windows, QStringLiteral("Shape"));
        if (!shown) {
            state.SkipWithError("the project was not saved");
            return;
        }
        frmMain &window = *shown;
        QFile notes(program.folder.filePath(QStringLiteral("Shape.ptn")));
        if (!notes.open(QIODevice::WriteOnly) || notes.write(shape(size)) < 0) {
            state.SkipWithError("the notes file was not written");
            return;
        }
        notes.close();
        boxes.shown.clear();

        const double open = notes_bench::secondsOf([&] {
            windows.openProject(project, false, false);
            notes_bench::Program::drawn(window);
        });
        const double resize = notes_bench::secondsOf([&] {
            window.resize(900, 650);
            notes_bench::Program::drawn(window);
        });
        const double close = notes_bench::secondsOf([&] {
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

} // namespace

BENCHMARK_CAPTURE(shownInTheDocumentationBox, oneWord, oneWord)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 20000, 100000, 200000, 999000 }, benchmark::kSecond);
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, accentedWord, accentedWord)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 20000, 50000, 249999, 495000 }, benchmark::kSecond);
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, accentedParagraphs, accentedParagraphs)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 1000000, 5999999 }, benchmark::kSecond);
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, lineBreaks, lineBreaksInOneParagraph)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 40000, 49999, 400000 }, benchmark::kSecond);
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, shortParagraphs, shortParagraphs)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 19999 }, benchmark::kSecond);
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, heavilyAccentedLetters, heavilyAccentedLetters)
    ->Apply([](auto *b) { notes_bench::onceEach(b, { 200 }, benchmark::kSecond); });
BENCHMARK_CAPTURE(shownInTheDocumentationBox, oneLetterAccented, oneLetterAccented)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 99998 }, benchmark::kSecond);
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, ownFontEach, ownFontEach)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 19999 }, benchmark::kSecond);
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, twoFontsAlternating, twoFontsAlternating)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 19999 }, benchmark::kSecond);
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, mixedDirections, mixedDirections)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 1000000, 1190000 }, benchmark::kSecond);
});
BENCHMARK_CAPTURE(shownInTheDocumentationBox, mixedDirectionLetters, mixedDirectionLetters)
    ->Apply([](auto *b) { notes_bench::onceEach(b, { 1000000 }, benchmark::kSecond); });
BENCHMARK_CAPTURE(shownInTheDocumentationBox, ordinary, ordinaryNotes)->Apply([](auto *b) {
    notes_bench::onceEach(b, { 100, 3000 }, benchmark::kSecond);
});

int main(int argc, char **argv)
{
    return tess::bench::runOffscreenBenchmarks<QApplication>(argc, argv);
}
