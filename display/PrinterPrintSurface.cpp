#include "display/PrintSurface.h"

#include "platform/PrintDialogService.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

constexpr double twipsPerPoint = 20.0;
constexpr double ruleWidth = 10.0; // twips, half a point

// A QPrinter with a painter in device units; twips are converted at each call. The paper's
// corner is the origin (full page), so margins are measured from the edge of the paper.
class PrinterPrintSurface final : public PrintSurface
{
public:
    explicit PrinterPrintSurface(const PrintDialogChoice &choice)
        : m_printer(QPrinter::HighResolution)
    {
        if (!choice.outputFile.isEmpty()) {
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            m_printer.setOutputFileName(choice.outputFile);
        } else {
            m_printer.setPrinterName(choice.printerName);
        }
        m_printer.setFullPage(true);
        m_printer.setCopyCount(1);
        // A printer that refuses a setting keeps its own.
        if (!choice.paperSize.isEmpty())
            m_printer.setPageSize(QPageSize(choice.paperSize, QPageSize::Millimeter));
        m_printer.setPageOrientation(
            choice.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        m_printer.setColorMode(choice.colorMode == 1 ? QPrinter::GrayScale : QPrinter::Color);
        m_scale = m_printer.resolution() / 1440.0;
        m_font.setStyleHint(QFont::SansSerif);
        m_painter.begin(&m_printer);
        m_painter.setFont(m_font);
    }

    ~PrinterPrintSurface() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    QSizeF pageSize() const override { return m_printer.paperRect(QPrinter::Point).size() * twipsPerPoint; }

    double textWidth(const QString &text) const override
    {
        return QFontMetricsF(m_font, &m_printer).horizontalAdvance(text) / m_scale;
    }

    double textHeight() const override { return QFontMetricsF(m_font, &m_printer).height() / m_scale; }

    bool bold() const override { return m_font.bold(); }

    void setBold(bool bold) override
    {
        m_font.setBold(bold);
        m_painter.setFont(m_font);
    }

    void drawText(double x, double y, const QString &text) override
    {
        const double ascent = QFontMetricsF(m_font, &m_printer).ascent();
        m_painter.drawText(QPointF(x * m_scale, y * m_scale + ascent), text);
    }

    void drawLine(double x1, double y1, double x2, double y2) override
    {
        m_painter.save();
        m_painter.setPen(QPen(Qt::black, ruleWidth * m_scale));
        m_painter.drawLine(QPointF(x1, y1) * m_scale, QPointF(x2, y2) * m_scale);
        m_painter.restore();
    }

    void newPage() override { m_printer.newPage(); }

    // The layout moves a line that would cross a page's foot to the next page; each page then
    // draws the lines whose top lies on it, one by one. Drawing the page's rectangle with a clip
    // would also write the neighbouring line of a paragraph that runs over the break: invisible,
    // but found by search, copy and text extraction. The printouts' documents are paragraphs of
    // formatted characters (no frames, tables or lists), so their lines are all there is to draw.
    void drawDocument(const QTextDocument &document, const QRectF &rect) override
    {
        const std::unique_ptr<QTextDocument> pages(document.clone());
        pages->setDefaultFont(document.defaultFont());
        pages->documentLayout()->setPaintDevice(&m_printer);
        const double pageHeight = rect.height() * m_scale;
        pages->setPageSize(QSizeF(rect.width() * m_scale, pageHeight));
        pages->pageCount(); // lays the whole document out
        int page = 0;
        for (QTextBlock block = pages->begin(); block.isValid(); block = block.next()) {
            const QTextLayout &layout = *block.layout();
            for (int index = 0; index < layout.lineCount(); ++index) {
                const QTextLine line = layout.lineAt(index);
                const int linePage = static_cast<int>((layout.position().y() + line.y()) / pageHeight);
                for (; page < linePage; ++page)
                    m_printer.newPage();
                const QPointF pageCorner(rect.left() * m_scale, rect.top() * m_scale - page * pageHeight);
                line.draw(&m_painter, pageCorner + layout.position());
            }
        }
    }

    void finish() override { m_painter.end(); }

    void abort() override
    {
        m_printer.abort();
        m_painter.end();
    }

private:
    QPrinter m_printer;
    QPainter m_painter;
    QFont m_font { QStringLiteral("Arial"), 10 };
    double m_scale = 1.0; // device units per twip
};

} // namespace

std::unique_ptr<PrintSurface> PrintSurface::open(const PrintDialogChoice &choice)
{
    return std::make_unique<PrinterPrintSurface>(choice);
}
