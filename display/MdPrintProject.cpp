// The project report printout and the one printer of the printouts.

#include "display/ClMyPrinter.h"
#include "display/MdPrint.h"
#include "display/ProjectReport.h"
#include "platform/BusyPointer.h"

#include <QDateTime>
#include <algorithm>

namespace {

// No page numbers, no selection.
constexpr int32_t projectDialogFlags = 12;

// Prints one copy from the current page on. Bold is switched off after each text line, so neither
// the next line nor the next copy inherits it.
void printReport(ClMyPrinter &printer, const std::vector<ReportLine> &report, const QTextDocument *notes)
{
    for (const ReportLine &line : report) {
        if (line.rule) {
            printer.printVertLine(0);
            continue;
        }
        printer.setFontBold(line.bold);
        printer.printText(line.text, -1, -1, line.separator);
        printer.setFontBold(false);
    }
    if (notes != nullptr) {
        printer.beginNewPage();
        printer.PrintRTF(*notes);
    }
}

} // namespace

namespace MdPrint {

ClMyPrinter &printer()
{
    static ClMyPrinter instance;
    return instance;
}

void printProject(const ProjectNotes &notes)
{
    ClMyPrinter &pages = printer();
    if (!pages.setup(projectDialogFlags))
        return;
    // Made only after the dialog is accepted; it lives until the function returns.
    BusyPointer busy;
    // Built once before the loop, so each copy shows the same printing time.
    const std::vector<ReportLine> report = projectReport(QDateTime::currentDateTime());
    const QTextDocument *notesDocument = notes ? notes() : nullptr;
    pages.startPrint();
    const int copies = std::max<int>(pages.copies(), 1);
    // The new page comes between copies only: 3 copies make 2 breaks here, and a count of 0 still
    // prints one copy.
    for (int copy = 1; copy <= copies; ++copy) {
        printReport(pages, report, notesDocument);
        if (copy < copies)
            pages.beginNewPage();
    }
    pages.endPrint();
}

} // namespace MdPrint
