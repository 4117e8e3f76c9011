/*
 * Lets the user choose a printer and its settings, and returns them as plain values, or nothing
 * when the dialog is cancelled. The flags decide which ranges the dialog offers and which is
 * preselected. The printer object outlives the call, so whatever must not carry over is reset each
 * time.
 */
#include "platform/widgets/QtServices.h"

#include "platform/PrintDialogService.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

class QtPrintDialogService final : public PrintDialogService
{
public:
    std::optional<PrintDialogChoice> showPrinter(int32_t flags) override
    {
        // One printer for the session, so that the dialog comes up with the last choices.
        static QPrinter printer;
        printer.setCopyCount(1);
        // The range is set on every call, or a selection chosen last time would still be
        // preselected.
        printer.setPrintRange(flags & PrintDialogFlags::selection ? QPrinter::Selection : QPrinter::AllPages);
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setOption(QAbstractPrintDialog::PrintSelection, !(flags & PrintDialogFlags::noSelection));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, !(flags & PrintDialogFlags::noPageNumbers));
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;

        PrintDialogChoice choice;
        // Only one of the two is filled: a file name for PDF output, otherwise a printer name.
        if (printer.outputFormat() == QPrinter::PdfFormat)
            choice.outputFile = printer.outputFileName();
        else
            choice.printerName = printer.printerName();
        // The page size is always stated upright: A4 in landscape gives 210 by 297 here, and only
        // the orientation tells that it is turned.
        choice.paperSize = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
        choice.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        choice.colorMode = printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
        choice.flags = printer.printRange() == QPrinter::Selection ? PrintDialogFlags::selection : 0;
        // The program prints the copies itself: the print system must not repeat each of them.
        choice.copies = static_cast<int16_t>(std::max(printer.copyCount(), 1));
        printer.setCopyCount(1);
        return choice;
    }
};

} // namespace

namespace QtServices {

PrintDialogService &printDialog()
{
    static QtPrintDialogService service;
    return service;
}

} // namespace QtServices
