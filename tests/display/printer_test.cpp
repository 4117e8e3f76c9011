/*
 * Checks where ClMyPrinter puts text, rules and rich text, and how it uses the choices of the
 * printer dialog. In the layout tests the printer gets a factory for RecordingSurface objects,
 * which turn draw calls into records in a Log; with fixed metrics the expected positions can be
 * worked out by hand. The PrinterPdf tests print into a real PDF file named by a scripted dialog
 * answer and read it back. The tests call startPrint before they print text, while PrintRTF can
 * open the document itself; endPrint finishes it.
 */
#include "display/ClMyPrinter.h"
#include "display/PrintSurface.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakePrintDialog.h"
#include "tests/common/pdf_text.h"
#include "tests/common/qstring_printer.h"

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <deque>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Pages with fixed metrics that record what is printed on them: every character is 100 twips
// wide, a line 240 twips high.
class RecordingSurface final : public PrintSurface
{
public:
    struct Output
    {
        int page;
        double x;
        double y;
        QString what; // the text, "rule to <x>", or "document <text>"
        bool bold;
        // Compares doubles exactly, so the fixed metrics should stay whole numbers.
        bool operator==(const Output &) const = default;
        // GoogleTest finds this by argument-dependent lookup and uses it to print a record in a
        // failed comparison.
        friend void PrintTo(const Output &o, std::ostream *out)
        {
            *out << "{page " << o.page << ", " << o.x << ", " << o.y << ", \"" << o.what.toStdString() << "\""
                 << (o.bold ? ", bold" : "") << "}";
        }
    };

    // What one document received; it outlives the surface.
    struct Log
    {
        std::vector<Output> output;
        int page = 1;
        bool finished = false;
        bool aborted = false;
    };

    // Keeps a reference to log, so the log must outlive the surface, but a copy of page: a later
    // change of size affects only surfaces opened after it.
    RecordingSurface(QSizeF page, Log &log)
        : m_page(page)
        , m_log(log)
    {
    }

    QSizeF pageSize() const override { return m_page; }
    double textWidth(const QString &text) const override { return 100.0 * text.size(); }
    double textHeight() const override { return 240; }
    bool bold() const override { return m_bold; }
    void setBold(bool bold) override { m_bold = bold; }
    void drawText(double x, double y, const QString &text) override
    {
        m_log.output.push_back({ m_log.page, x, y, text, m_bold });
    }
    void drawLine(double x1, double y1, double x2, double y2) override
    {
        // Rules have to be horizontal; only the right end is kept, in the text, and bold is
        // recorded as false whatever the font is.
        EXPECT_EQ(y1, y2);
        m_log.output.push_back({ m_log.page, x1, y1, QStringLiteral("rule to %1").arg(x2), false });
    }
    void newPage() override { ++m_log.page; }
    void drawDocument(const QTextDocument &document, const QRectF &rect) override
    {
        m_log.output.push_back({ m_log.page, rect.left(), rect.top(),
            QStringLiteral("document %1 %2x%3")
                .arg(document.toPlainText())
                .arg(rect.width())
                .arg(rect.height()),
            false });
    }
    void finish() override { m_log.finished = true; }
    void abort() override { m_log.aborted = true; }

private:
    QSizeF m_page;
    Log &m_log;
    bool m_bold = false;
};

using Output = RecordingSurface::Output;

// Recorded positions are measured from the paper's edge, currentX and currentY from these margins.
constexpr double left = ClMyPrinter::leftMargin;
constexpr double top = ClMyPrinter::topMargin;

class PrinterTest : public testing::Test
{
protected:
    // Lines of 10 characters, 20 lines to a page.
    QSizeF page { left + 1000 + ClMyPrinter::rightMargin, top + 20 * 240 + ClMyPrinter::bottomMargin };
    // A deque, since adding at its end leaves references to the older logs valid; surfaces hold
    // such references, and a vector could move its elements.
    std::deque<RecordingSurface::Log> opened;
    std::vector<PrintDialogChoice> choices;
    // Declared after page and opened, which the lambda uses, so the printer and a surface it still
    // holds are destroyed before them.
    ClMyPrinter printer { [this](const PrintDialogChoice &choice) {
        choices.push_back(choice);
        return std::make_unique<RecordingSurface>(page, opened.emplace_back());
    } };
    FakePrintDialog dialog;
    ScopedInstall<PrintDialogService> installedDialog { dialog };

    const std::vector<Output> &output() const { return opened.back().output; }
};

TEST_F(PrinterTest, textIsBrokenBeforeThePieceThatWouldPassTheRightMargin)
{
    printer.startPrint();
    // The blank stays with the piece before it: "aaaa " and "bbbb " take 500 each and fill the
    // 1000 exactly, which still fits; "cccc" moves down.
    printer.printText(QStringLiteral("aaaa bbbb cccc"), -1, -1, QStringLiteral(" "));
    printer.setFontBold(true);
    // Here "/" and "home/" take 600, so "user/" would reach 1100 and starts a line; after it
    // "Demo.ptp" would reach 1300.
    printer.printText(QStringLiteral("/home/user/Demo.ptp"), -1, -1, QStringLiteral("/"));
    const std::vector<Output> expected = {
        { 1, left, top, QStringLiteral("aaaa "), false },
        { 1, left + 500, top, QStringLiteral("bbbb "), false },
        { 1, left, top + 240, QStringLiteral("cccc"), false },
        { 1, left, top + 480, QStringLiteral("/"), true },
        { 1, left + 100, top + 480, QStringLiteral("home/"), true },
        { 1, left, top + 720, QStringLiteral("user/"), true },
        { 1, left, top + 960, QStringLiteral("Demo.ptp"), true },
    };
    EXPECT_EQ(output(), expected);
    EXPECT_EQ(printer.currentX(), 0);
    EXPECT_EQ(printer.currentY(), 1200);
}

// A piece wider than a line is not split: it gets a line of its own and runs past the margin.
TEST_F(PrinterTest, pieceWiderThanALineStandsAlone)
{
    printer.startPrint();
    // Fifteen characters need 1500 where 1000 are available. At the start of a line no empty line
    // is put before the piece.
    printer.printText(QStringLiteral("abcdefghijklmno"), -1, -1, QStringLiteral(" "));
    printer.printText(QStringLiteral("ab abcdefghijklmno cd"), -1, -1, QStringLiteral(" "));
    const std::vector<Output> expected = {
        { 1, left, top, QStringLiteral("abcdefghijklmno"), false },
        { 1, left, top + 240, QStringLiteral("ab "), false },
        { 1, left, top + 480, QStringLiteral("abcdefghijklmno "), false },
        { 1, left, top + 720, QStringLiteral("cd"), false },
    };
    EXPECT_EQ(output(), expected);
}

TEST_F(PrinterTest, positionIsKeptOrSetAndNeverNegative)
{
    printer.startPrint();
    // Given values set the position, -1 keeps the current one. The line at 100 ends at 340, and
    // the empty text moves that to 580.
    printer.printText(QStringLiteral("a"), 300, 100, QStringLiteral(" "));
    EXPECT_EQ(printer.currentX(), 0) << "the next line starts at the margin";
    EXPECT_EQ(printer.currentY(), 340);
    printer.printText(QString(), -1, -1, QStringLiteral(" "));
    EXPECT_EQ(printer.currentY(), 580) << "an empty text is an empty line";
    printer.printText(QStringLiteral("b"), -1, -1, QStringLiteral(" "));
    printer.setCurrentX(-5);
    printer.setCurrentY(-1);
    EXPECT_EQ(printer.currentX(), 0);
    EXPECT_EQ(printer.currentY(), 0);
    const std::vector<Output> expected = {
        { 1, left + 300, top + 100, QStringLiteral("a"), false },
        { 1, left, top + 580, QStringLiteral("b"), false },
    };
    EXPECT_EQ(output(), expected);
}

// A page takes lines while at least three more would fit below the line just printed.
TEST_F(PrinterTest, newPageBeginsWhenFewerThanThreeLinesAreLeft)
{
    // Set before startPrint, because the surface copies the size when it is opened. With five
    // lines to a page, two are left after "3", so "4" goes to page 2.
    page.setHeight(top + 5 * 240 + ClMyPrinter::bottomMargin);
    printer.startPrint();
    for (const char *line : { "1", "2", "3", "4" })
        printer.printText(QLatin1String(line), -1, -1, QStringLiteral(" "));
    const std::vector<Output> expected = {
        { 1, left, top, QStringLiteral("1"), false },
        { 1, left, top + 240, QStringLiteral("2"), false },
        { 1, left, top + 480, QStringLiteral("3"), false },
        { 2, left, top, QStringLiteral("4"), false },
    };
    EXPECT_EQ(output(), expected);
    printer.beginNewPage();
    EXPECT_EQ(opened.back().page, 3);
    EXPECT_EQ(printer.currentY(), 0);
}

TEST_F(PrinterTest, ruleLiesBetweenTheLinesAcrossThePage)
{
    printer.startPrint();
    printer.printText(QStringLiteral("a"), -1, -1, QStringLiteral(" "));
    // The argument is the space above and below the rule, as a part of the line height. The text
    // ends at 240 and the rule lies at 360; the next one, with no space, falls on the same height,
    // and "b" starts there.
    printer.printVertLine(0.5);
    printer.printVertLine(0);
    printer.printText(QStringLiteral("b"), -1, -1, QStringLiteral(" "));
    // The line of "b" ends at 600, the rule lies at 720, and "c" starts 120 below it at 840.
    printer.printVertLine(0.5);
    printer.printText(QStringLiteral("c"), -1, -1, QStringLiteral(" "));
    const std::vector<Output> expected = {
        { 1, left, top, QStringLiteral("a"), false },
        { 1, left, top + 240 + 120, QStringLiteral("rule to %1").arg(left + 1000), false },
        // A rule follows the one before at once; text keeps the space below it.
        { 1, left, top + 360, QStringLiteral("rule to %1").arg(left + 1000), false },
        { 1, left, top + 360, QStringLiteral("b"), false },
        { 1, left, top + 600 + 120, QStringLiteral("rule to %1").arg(left + 1000), false },
        { 1, left, top + 840, QStringLiteral("c"), false },
    };
    EXPECT_EQ(output(), expected);
}

TEST_F(PrinterTest, richTextFillsThePagesWithinTheMargins)
{
    QTextDocument document(QStringLiteral("notes"));
    // No startPrint came before: PrintRTF opens the document, and endPrint must still be called to
    // finish it. The area is 1000 wide and 20 lines of 240 high, which is 4800.
    EXPECT_EQ(printer.PrintRTF(document), 0);
    const std::vector<Output> expected = {
        { 1, left, top, QStringLiteral("document notes 1000x4800"), false },
    };
    EXPECT_EQ(output(), expected);
    printer.endPrint();
    EXPECT_TRUE(opened.back().finished);
}

TEST_F(PrinterTest, dialogChoicesAreKeptAndACancelChangesNothing)
{
    PrintDialogChoice choice;
    choice.outputFile = QStringLiteral("out.pdf");
    choice.orientation = 2;
    choice.colorMode = 1;
    choice.flags = PrintDialogFlags::selection;
    choice.copies = 3;
    dialog.script = { choice, std::nullopt };

    ASSERT_TRUE(printer.setup(265));
    EXPECT_EQ(printer.copies(), 3);
    // Flags returns what the dialog answered, not the 265 that setup passed to it.
    EXPECT_EQ(printer.Flags(), 1);
    EXPECT_EQ(printer.orientation(), 2);
    EXPECT_EQ(printer.colorMode(), 1);
    EXPECT_FALSE(printer.setup(12));
    EXPECT_EQ(printer.copies(), 3);
    EXPECT_EQ(dialog.shown, (std::vector<int32_t> { 265, 12 }));

    // Replaces the orientation chosen in the dialog for the next start and leaves the output file
    // of that choice alone.
    printer.setOrientation(1);
    printer.startPrint();
    printer.startPrint();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_TRUE(opened[0].finished) << "a new start ends the document still open";
    EXPECT_EQ(choices[1].outputFile, QStringLiteral("out.pdf"));
    EXPECT_EQ(choices[1].orientation, 1);
    printer.abortPrint();
    EXPECT_TRUE(opened[1].aborted);
}

// A printer whose dialog chose a PDF file in a folder of its own.
class PrinterPdf : public testing::Test
{
protected:
    void SetUp() override
    {
        choice.outputFile = folder.filePath(QStringLiteral("out.pdf"));
        dialog.script = { choice };
        ASSERT_TRUE(printer.setup(12));
    }

    // Declared first and so removed last, when the printer no longer holds a file in it.
    QTemporaryDir folder;
    PrintDialogChoice choice;
    FakePrintDialog dialog;
    ScopedInstall<PrintDialogService> installed { dialog };
    ClMyPrinter printer;
};

// The same on real pages: a PDF file read back.
TEST_F(PrinterPdf, textAndRichTextArePrintedIntoTheFileOnTheirPages)
{

    printer.startPrint();
    printer.setFontBold(true);
    printer.printText(QStringLiteral("Tessaline printout"), -1, -1, QStringLiteral(" "));
    printer.setFontBold(false);
    printer.printVertLine(0);
    for (int line = 1; line <= 80; ++line)
        printer.printText(QStringLiteral("line %1").arg(line), -1, -1, QStringLiteral(" "));
    printer.beginNewPage();
    QTextDocument document;
    QTextCursor cursor(&document);
    // Each newline ends a paragraph, and the empty one left at the end must add no line to the
    // count of 120 below.
    for (int paragraph = 1; paragraph <= 120; ++paragraph)
        cursor.insertText(QStringLiteral("paragraph %1\n").arg(paragraph));
    printer.PrintRTF(document);
    printer.endPrint();

    const QStringList pages = tess::test::pdfPages(choice.outputFile);
    ASSERT_GE(pages.size(), 4);
    const QStringList first = tess::test::pdfLines(pages[0]);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first[0], QStringLiteral("Tessaline printout"));
    EXPECT_EQ(first[1], QStringLiteral("line 1"));
    QStringList all;
    for (const QString &page : pages)
        all += tess::test::pdfLines(page);
    EXPECT_EQ(all.count(QStringLiteral("line 80")), 1);
    const qsizetype firstParagraph = all.indexOf(QStringLiteral("paragraph 1"));
    ASSERT_GT(firstParagraph, all.indexOf(QStringLiteral("line 80")));
    EXPECT_EQ(all.mid(firstParagraph).size(), 120) << "every paragraph once, nothing else";
    // Where the first page ends depends on the font metrics, so either line will do.
    EXPECT_TRUE(tess::test::pdfLines(pages[1]).contains(QStringLiteral("line 60"))
        || tess::test::pdfLines(pages[1]).contains(QStringLiteral("line 50")));
}

// A paragraph that runs over a page break: its lines are split between the two pages, and
// each page holds only its own (the text read back is the text printed, once).
TEST_F(PrinterPdf, paragraphOverAPageBreakPrintsEachLineOnce)
{

    QStringList words;
    QTextDocument document;
    QTextCursor cursor(&document);
    const auto paragraph = [&](int first, int count) {
        for (int word = first; word < first + count; ++word) {
            // Fixed width and unique numbers: a word lost, doubled or out of order changes the
            // joined text.
            words.append(QStringLiteral("w%1").arg(word, 4, 10, QLatin1Char('0')));
            cursor.insertText(words.last() + (word + 1 < first + count ? QStringLiteral(" ") : QString()));
        }
        cursor.insertBlock();
    };
    // Words 0 to 39 stand alone, 40 to 1039 form the long paragraph, 1040 to 1044 follow it.
    for (int short_ = 0; short_ < 40; ++short_)
        paragraph(short_, 1);
    paragraph(40, 1000);
    for (int short_ = 1040; short_ < 1045; ++short_)
        paragraph(short_, 1);
    printer.PrintRTF(document);
    printer.endPrint();

    const QStringList pages = tess::test::pdfPages(choice.outputFile);
    ASSERT_EQ(pages.size(), 2);
    QStringList read;
    for (const QString &page : pages)
        read += tess::test::pdfLines(page).join(QLatin1Char(' ')).split(QLatin1Char(' '));
    // Each word has one 'w', so this counts words. More than 41 means that at least two words of
    // the long paragraph are on page 1; fewer than 1040 means that some of them are not.
    const qsizetype onFirstPage
        = tess::test::pdfLines(pages[0]).join(QLatin1Char(' ')).count(QLatin1Char('w'));
    EXPECT_GT(onFirstPage, 41) << "the break lies within the long paragraph";
    EXPECT_LT(onFirstPage, 1040) << "the break lies within the long paragraph";
    EXPECT_EQ(read.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
}

} // namespace
