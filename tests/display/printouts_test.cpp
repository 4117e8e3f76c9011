// The two printouts: the project report line by line, then both printouts printed into PDF files
// and read back (text, order, pages), and a cancelled printer dialog.

#include "display/MdPrint.h"
#include "display/ProjectReport.h"
#include "platform/fakes/FakePrintDialog.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/pdf_text.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_user_settings.h"
#include "tests/common/sequence_lists.h"
#include "tests/display/comm_windows_fixture.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace displaytest;
using tess::test::addReceive;
using tess::test::addSend;
using tess::test::pdfLines;
using tess::test::pdfPages;

namespace {

// The current project, put back afterwards: settings, sequence lists and the locale.
class ProjectScope
{
public:
    // The members are initialised before this body runs, so m_locale has already taken the default
    // locale when it is replaced. The C locale fixes how dates and numbers are written, and new
    // lists drop the sequences of earlier tests.
    ProjectScope()
    {
        modSequenceManagement::allocateSequenceLists();
        QLocale::setDefault(QLocale::c());
    }
    // Renews the lists and puts the locale back first; m_settings is destroyed after this body.
    ~ProjectScope()
    {
        modSequenceManagement::allocateSequenceLists();
        QLocale::setDefault(m_locale);
    }

    // The index counts the addSend calls from 0, so the sequence must have been added before.
    static SendSequenceRecord &send(int index)
    {
        return modSequenceManagement::sendSeqList[static_cast<size_t>(index)];
    }
    static ReceiveSequenceRecord &receive(int index)
    {
        return modSequenceManagement::receiveSeqList[static_cast<size_t>(index)];
    }

private:
    tess::test::ScopedUserSettings m_settings;
    QLocale m_locale;
};

// One line each, for readable comparisons.
std::string joined(const QStringList &lines)
{
    // One std::string, because GoogleTest shows a line by line difference when two such strings of
    // several lines are unequal.
    return lines.join(QLatin1Char('\n')).toStdString();
}

// "*" marks a bold line, "----" a rule; a separator other than the blank follows in brackets.
QStringList shown(const std::vector<ReportLine> &report)
{
    QStringList lines;
    for (const ReportLine &line : report) {
        // A rule hides the text and weight of its line, so a comparison does not see them.
        QString text
            = line.rule ? QStringLiteral("----") : (line.bold ? QStringLiteral("*") : QString()) + line.text;
        // The line with the project path has a slash as separator and shows as "*.ptp [/]" when
        // path and name are empty.
        if (line.separator != QStringLiteral(" "))
            text += QStringLiteral(" [") + line.separator + QLatin1Char(']');
        lines.append(text);
    }
    return lines;
}

// pdftotext reads the narrow blanks of a proportional font as it likes.
QStringList withoutBlanks(QStringList lines)
{
    // Works on its own copy; both sides of a comparison have to go through it.
    for (QString &line : lines)
        line.remove(QLatin1Char(' '));
    return lines;
}

const QDateTime printedAt(QDate(2024, 6, 5), QTime(14, 3, 20));

TEST(ProjectReport, monitoringProjectWithSequencesOfEveryOption)
{
    ProjectScope project;
    CommSettingsRecord &settings = ProgramSettings::commSettings;
    // Several settings hold a code rather than the value printed: CommType 1 prints as monitoring,
    // CommParity 3 as Odd and CommDataBits 4 as 8. CommSpeed and CommParErrChar hold the number
    // itself, and 63 is printed with its character '?'.
    settings.CommType = 1;
    settings.CommChannelA = QStringLiteral("COM3");
    settings.CommChannelB = QStringLiteral("WTP1");
    settings.CommSpeed = 19200;
    settings.CommParity = 3;
    settings.CommParErrChar = 63;
    settings.CommDataBits = 4;
    settings.CommStopBits = 2;
    settings.CommFlowControl = 1;
    settings.WendelTapSignalingLevel = 1;
    ProgramSettings::projectPath = QStringLiteral("/home/user/projects/");
    ProgramSettings::projectName = QStringLiteral("Demo");
    // With 1 the bytes are printed as hex digits, so 'R' and 13 read 52 and 0D.
    ProgramSettings::sequenceDisplayMode = 1;
    using namespace tess::test::special;
    addSend(QStringLiteral("Ping"), { 0x01, 0x02 });
    project.send(0).repeat = 1;
    // Milliseconds, printed as seconds: 1500 gives 1.5.
    project.send(0).repeatInterval = 1500;
    addSend(QStringLiteral("Reset"), { 'R', 13 });
    // The second argument is the index of the send sequence to answer with: 1 is Reset, and -1,
    // used for Nak, prints no answer line.
    addReceive(QStringLiteral("Ack"), 1, { 0x06 });
    ReceiveSequenceRecord &ack = project.receive(0);
    ack.comment = QStringLiteral("got it");
    ack.timeStampAfterComment = 1;
    // Switched off here and for Bell; Nak keeps the default and so has the trigger line in its
    // block.
    ack.snapshotTrigger = 0;
    ack.stopCommunication = 1;
    addReceive(QStringLiteral("Nak"), -1, { 0x15, Any });
    ReceiveSequenceRecord &nak = project.receive(1);
    nak.active = 0;
    // Nak has no comment text, yet its two marks after the comment are still printed, joined into
    // one line.
    nak.lineBreakAfterComment = 1;
    nak.timeStampAfterComment = 1;
    addReceive(QStringLiteral("Bell"), 5, { 7 }); // no such send sequence
    ReceiveSequenceRecord &bell = project.receive(2);
    bell.comment = QStringLiteral("bell");
    bell.lineBreakAfterComment = 1;
    bell.snapshotTrigger = 0;

    // The empty strings count: one follows each sequence and two more stand above the next
    // section, so three separate the last send sequence from the heading behind it.
    const QStringList expected = {
        QStringLiteral("*Tessaline - 5 Jun 2024 14:03:20"),
        QStringLiteral("*/home/user/projects/Demo.ptp [/]"),
        QString(),
        QString(),
        QStringLiteral("*Project Settings"),
        QStringLiteral("----"),
        QString(),
        QStringLiteral("*Communication Mode"),
        QStringLiteral("Monitoring (receive only)"),
        QStringLiteral("Receive channel 1 data from: COM3"),
        QStringLiteral("Receive channel 2 data from: WTP1"),
        QString(),
        QStringLiteral("*COM Port Settings"),
        QStringLiteral("Baud Rate: 19200"),
        QStringLiteral("Parity: Odd"),
        QStringLiteral("Parity Error character: 63 ('?')"),
        QStringLiteral("Data Bits:8"),
        QStringLiteral("Stop Bits:2"),
        QStringLiteral("Flow Control: Manual RTS/DTR Control"),
        QStringLiteral("Wendel-Tap Signal Level: 1-RS485/422"),
        QString(),
        QString(),
        QStringLiteral("*Send Sequences"),
        QStringLiteral("----"),
        QString(),
        QStringLiteral("*0 - Ping"),
        QStringLiteral("01 | 02"),
        QStringLiteral("Repeat sequence every 1.5 seconds"),
        QString(),
        QStringLiteral("*1 - Reset"),
        QStringLiteral("52 | 0D"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("*Receive Sequences"),
        QStringLiteral("----"),
        QString(),
        QStringLiteral("*0 - Ack"),
        QStringLiteral("06"),
        QStringLiteral("Receive sequence is active"),
        QStringLiteral("Respond with the following send sequence: Reset"),
        QStringLiteral("After receiving the sequence, insert comment: got it"),
        QStringLiteral("Time stamp after comment"),
        QStringLiteral("Stop communication after detecting this sequence"),
        QString(),
        QStringLiteral("*1 - Nak"),
        QStringLiteral("15 | ??"),
        QStringLiteral("Receive sequence is inactive"),
        QStringLiteral("Line break and time stamp after comment"),
        QStringLiteral("Use as a trigger when taking a snapshot"),
        QString(),
        QStringLiteral("*2 - Bell"),
        QStringLiteral("07"),
        QStringLiteral("Receive sequence is active"),
        QStringLiteral("After receiving the sequence, insert comment: bell"),
        QStringLiteral("Line break after comment"),
        QString(),
    };
    EXPECT_EQ(joined(shown(projectReport(printedAt))), joined(expected));
}

// A new project in Send/Receive mode: the settings and the two empty sections; numbers in the
// user's locale.
TEST(ProjectReport, newProjectShowsSettingsAndEmptySections)
{
    ProjectScope project;
    // Set after project was built, whose destructor puts the old locale back. German writes the
    // date as 05.06.24 and the interval of 2250 ms as 2,25.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ProgramSettings::commSettings.CommParErrChar = 0;
    addSend(QStringLiteral("Poll"), { 'P' });
    project.send(0).repeat = 1;
    project.send(0).repeatInterval = 2250;
    const QStringList lines = shown(projectReport(printedAt));
    EXPECT_EQ(lines[0], QStringLiteral("*Tessaline - 05.06.24 14:03:20"));
    // Path and name are both empty in a new project, which leaves the extension.
    EXPECT_EQ(lines[1], QStringLiteral("*.ptp [/]"));
    const QStringList mode = { QStringLiteral("*Communication Mode"), QStringLiteral("Send/Receive"),
        QStringLiteral("Send/Receive on channel: COM1"), QString(), QStringLiteral("*COM Port Settings") };
    EXPECT_EQ(joined(lines.mid(lines.indexOf(mode[0]), mode.size())), joined(mode));
    EXPECT_TRUE(lines.contains(QStringLiteral("Parity Error character: 0 ('<NUL>')")));
    EXPECT_TRUE(lines.filter(QStringLiteral("Wendel-Tap")).isEmpty());
    EXPECT_TRUE(lines.contains(QStringLiteral("Repeat sequence every 2,25 seconds")));
    // The heading, its rule and one blank line close the report: no receive sequence follows.
    const QStringList end = { QStringLiteral("*Receive Sequences"), QStringLiteral("----"), QString() };
    EXPECT_EQ(joined(lines.mid(lines.size() - 3)), joined(end));
}

// The printer dialog answered from a script: each answer prints into a PDF file of its own on
// A4 paper.
class PdfDialog
{
public:
    // Queues one answer and returns the path it prints to, so it is called once for each printout
    // and before it. When no answer is left, the dialog counts as cancelled, which the tests of a
    // cancelled dialog rely on.
    QString answer(int16_t copies = 1, int32_t flags = 0)
    {
        PrintDialogChoice choice;
        choice.outputFile = m_folder.filePath(QStringLiteral("printout%1.pdf").arg(++m_files));
        // A4 in millimetres; a fixed size keeps the page counts below from depending on a default.
        choice.paperSize = QSizeF(210, 297);
        choice.copies = copies;
        choice.flags = flags;
        m_dialog.script.push_back(choice);
        return choice.outputFile;
    }
    const std::vector<int32_t> &shown() const { return m_dialog.shown; }
    bool nothingPrinted() const { return QDir(m_folder.path()).isEmpty(); }

private:
    QTemporaryDir m_folder;
    int m_files = 0;
    FakePrintDialog m_dialog;
    // Declared after m_dialog, so it is destroyed before the dialog it refers to.
    ScopedInstall<PrintDialogService> m_installed { m_dialog };
};

TEST(ProjectPrintout, projectCopiesEachEndWithTheNotesOnAPageOfTheirOwn)
{
    ProjectScope project;
    PdfDialog dialog;
    ProgramSettings::projectPath = QStringLiteral("/tmp/");
    ProgramSettings::projectName = QStringLiteral("Bench");
    addSend(QStringLiteral("Hello"), { 'H', 'i' });
    addReceive(QStringLiteral("Answer"), -1, { 'O', 'K' });
    QTextDocument notes;
    QTextCursor(&notes).insertText(QStringLiteral("Wiring: pin 2 to pin 3\nBaud rate agreed with the peer"));
    int asked = 0;
    // Two copies of a report page and a notes page make the four pages expected below, in the
    // order report, notes, report, notes.
    const QString file = dialog.answer(2);

    MdPrint::printProject([&] {
        ++asked;
        return &notes;
    });

    EXPECT_EQ(dialog.shown(), (std::vector<int32_t> { 12 }));
    // Both copies use the document from one call.
    EXPECT_EQ(asked, 1);
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 4);
    for (int copy = 0; copy < 2; ++copy) {
        const QStringList report = pdfLines(pages[2 * copy]);
        ASSERT_GE(report.size(), 3);
        EXPECT_TRUE(report[0].startsWith(QStringLiteral("Tessaline - "))) << report[0].toStdString();
        EXPECT_EQ(report[1], QStringLiteral("/tmp/Bench.ptp"));
        // Starts at the send sequences, leaving the settings out. Rules and blank lines carry no
        // text, so the sections follow each other directly.
        EXPECT_EQ(joined(withoutBlanks(report.mid(report.indexOf(QStringLiteral("Send Sequences"))))),
            joined(withoutBlanks({ QStringLiteral("Send Sequences"), QStringLiteral("0 - Hello"),
                QStringLiteral("H | i"), QStringLiteral("Receive Sequences"), QStringLiteral("0 - Answer"),
                QStringLiteral("O | K"), QStringLiteral("Receive sequence is active"),
                QStringLiteral("Use as a trigger when taking a snapshot") })));
        EXPECT_EQ(
            joined(pdfLines(pages[2 * copy + 1])), "Wiring: pin 2 to pin 3\nBaud rate agreed with the peer");
    }
}

TEST(ProjectPrintout, projectWithoutNotesIsOnePagePerCopy)
{
    ProjectScope project;
    PdfDialog dialog;
    const QString file = dialog.answer();
    // A null pointer stands for no notes and adds no page.
    MdPrint::printProject([] { return nullptr; });
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pdfLines(pages[0]).last(), QStringLiteral("Receive Sequences"));
}

TEST(ProjectPrintout, cancelledDialogPrintsNothing)
{
    ProjectScope project;
    PdfDialog dialog;
    int asked = 0;
    MdPrint::printProject([&] {
        ++asked;
        return nullptr;
    });
    EXPECT_EQ(dialog.shown(), (std::vector<int32_t> { 12 }));
    EXPECT_EQ(asked, 0) << "the notes are not compiled for nothing";
    EXPECT_TRUE(dialog.nothingPrinted());
}

// The communication windows with traffic in them.
class CommunicationPrintoutTest : public CommWindowsTest
{
protected:
    PdfDialog dialog;

    void receive(const std::string &text)
    {
        // Text reaches a window in three steps: it is rendered into line buffers, flushed from
        // them, and copied into the windows. A test that reads the window right after needs all
        // three.
        print(renderer, 1, bytesOf(text));
        renderer.flushLineBuffers(false);
        windows.copyCommWindowBuffers();
    }

    void showPlain()
    {
        // Takes the current settings and turns off only the stamps, whose text would change from
        // run to run. The tests call this before receive, so that it applies to what is rendered.
        renderer.setSettings([] {
            DisplaySettings s = currentDisplaySettings();
            s.stampTime = s.stampNewLine = false;
            return s;
        }());
    }
};

TEST_F(CommunicationPrintoutTest, selectionOrWholeWindowAsTheUserChose)
{
    showPlain();
    selectWindow(0);
    receive("first line\r\nsecond line\r\nthird line\r\n");
    CommWindowView &view = *windows.rtfWin(0);
    const QString text = view.windowText();
    QTextCursor selection(view.document());
    // Marks from the start of "second" to behind the five letters of "third", so the selection
    // ends in the middle of a line.
    selection.setPosition(static_cast<int>(text.indexOf(QStringLiteral("second"))));
    selection.setPosition(
        static_cast<int>(text.indexOf(QStringLiteral("third")) + 5), QTextCursor::KeepAnchor);
    view.setTextCursor(selection);

    // Answers are used in the order queued: the first call prints the selection, the second the
    // whole window although the selection is still there.
    const QString selected = dialog.answer(1, PrintDialogFlags::selection);
    const QString whole = dialog.answer(1, 0);
    MdPrint::printCommunication(windows);
    MdPrint::printCommunication(windows);

    // The dialog gets 265 while text is selected; the next test, without a selection, expects 268.
    EXPECT_EQ(dialog.shown(), (std::vector<int32_t> { 265, 265 }));
    const QStringList selectedPages = pdfPages(selected);
    ASSERT_EQ(selectedPages.size(), 1);
    EXPECT_EQ(joined(pdfLines(selectedPages[0])), "second line\nthird");
    const QStringList wholePages = pdfPages(whole);
    ASSERT_EQ(wholePages.size(), 1);
    const QStringList lines = pdfLines(wholePages[0]);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("first line"))) << "behind the header";
    EXPECT_EQ(joined(lines.mid(1)), "second line\nthird line");
    EXPECT_EQ(view.textCursor().selectionStart(), selection.selectionStart()) << "the selection stays";
}

TEST_F(CommunicationPrintoutTest, withoutSelectionTheShownWindowIsPrintedOncePerCopy)
{
    showPlain();
    // The bytes arrive before window 2 is chosen; it shows them as decimal numbers, 'A' as 065 and
    // 'B' as 066.
    receive("AB");
    selectWindow(2);
    const QString file = dialog.answer(2, 0);
    MdPrint::printCommunication(windows);
    EXPECT_EQ(dialog.shown(), (std::vector<int32_t> { 268 }));
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 2);
    for (const QString &page : pages) {
        const QStringList lines = pdfLines(page);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("065 066"))) << lines[0].toStdString();
    }
    // The one answer is used up: the dialog is shown again but ends as cancelled.
    MdPrint::printCommunication(windows);
    EXPECT_EQ(dialog.shown().size(), 2u) << "cancelled: nothing more";
}

// The window shows an endless line in pieces; the printout joins them again, so the page width
// alone breaks the line and every line but the last is equally full, over the page breaks too.
TEST_F(CommunicationPrintoutTest, endlessLineIsPrintedWhole)
{
    showPlain();
    selectWindow(1);
    // Eight passes of 500 bytes with no line break make the 4000 counted at the end; window 1
    // shows each byte as 41.
    for (int pass = 0; pass < 8; ++pass)
        receive(std::string(500, 'A'));
    // Without such breaks in the window there would be nothing to join, and the test would prove
    // nothing.
    ASSERT_FALSE(windows.rtfWin(1)->softBreaks().empty());
    const QString file = dialog.answer(1, 0);
    MdPrint::printCommunication(windows);

    const QStringList pages = pdfPages(file);
    ASSERT_GE(pages.size(), 2);
    QStringList lines;
    for (const QString &page : pages)
        lines += pdfLines(page);
    SCOPED_TRACE(joined(lines));
    ASSERT_GT(lines.size(), 2);
    qsizetype bytes = 0;
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("4141"))) << "no piece is glued to the next";
        bytes += line.count(QStringLiteral("41"));
    }
    EXPECT_EQ(bytes, 4000);
    // The first line also holds the header and the last one only the rest, so the second serves as
    // the measure and both ends are left out.
    const qsizetype full = lines[1].count(QStringLiteral("41"));
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].count(QStringLiteral("41")), full) << "line " << i;
}

} // namespace
