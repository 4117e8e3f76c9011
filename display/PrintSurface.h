#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class QTextDocument;
struct PrintDialogChoice;

// The pages of one printout, in twips (1/1440 inch) from the top-left corner of the paper.
// Opening one begins the document; finish sends it. GUI thread only.
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;

    // The paper.
    virtual QSizeF pageSize() const = 0;
    // The width of a text and the height of a line in the current font.
    virtual double textWidth(const QString &text) const = 0;
    virtual double textHeight() const = 0;
    virtual bool bold() const = 0;
    virtual void setBold(bool bold) = 0;
    // A line of text whose top lies at y.
    virtual void drawText(double x, double y, const QString &text) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void newPage() = 0;
    // Lays a rich-text document out into the rectangle of a page and prints it page after
    // page, from the current page on; ends on its last page.
    virtual void drawDocument(const QTextDocument &document, const QRectF &rect) = 0;
    // Ends the document and sends it to the printer.
    virtual void finish() = 0;
    // Abandons the document.
    virtual void abort() = 0;

    // The pages on the printer or in the PDF file of a printer dialog's choice.
    static std::unique_ptr<PrintSurface> open(const PrintDialogChoice &choice);
};
