/*
 * Lays out text, rules and rich text on a print surface that is opened on demand and dropped when
 * the document ends or is aborted. Two positions are kept: the caller's, which the setters change,
 * and the layout's, which advances as pieces are drawn. Printing text copies the first into the
 * second, and afterwards moves the caller's to the next line.
 */
#include "display/ClMyPrinter.h"

#include "display/PrintSurface.h"

#include <algorithm>
#include <cmath>

ClMyPrinter::ClMyPrinter()
    : ClMyPrinter(&PrintSurface::open)
{
}

ClMyPrinter::ClMyPrinter(SurfaceFactory factory)
    : m_factory(std::move(factory))
{
}

// Defined here, where PrintSurface is complete, because the header only declares it and unique_ptr
// must delete it.
ClMyPrinter::~ClMyPrinter() = default;

// The document begins with its first output, as on a printer.
PrintSurface &ClMyPrinter::surface()
{
    if (!m_surface) {
        m_surface = m_factory(m_choice);
        // Bold may have been chosen before a document existed, so each new surface is given it.
        m_surface->setBold(m_bold);
        m_x = 0;
        m_y = 0;
    }
    return *m_surface;
}

double ClMyPrinter::availableWidth()
{
    return surface().pageSize().width() - leftMargin - rightMargin;
}

double ClMyPrinter::availableHeight()
{
    return surface().pageSize().height() - topMargin - bottomMargin;
}

void ClMyPrinter::setCurrentX(double x)
{
    m_currentX = std::max(x, 0.0);
}

void ClMyPrinter::setCurrentY(double y)
{
    m_currentY = std::max(y, 0.0);
}

void ClMyPrinter::setFontBold(bool bold)
{
    m_bold = bold;
    if (m_surface)
        m_surface->setBold(bold);
}

bool ClMyPrinter::setup(int32_t flags)
{
    const std::optional<PrintDialogChoice> choice = PrintDialogService::current().showPrinter(flags);
    if (!choice)
        return false;
    // A document already open keeps its surface; the new choice reaches the next one opened.
    m_choice = *choice;
    m_copies = choice->copies;
    return true;
}

void ClMyPrinter::startPrint()
{
    // Dropping the old surface first is what makes the next call open a new one.
    endPrint();
    surface();
    m_currentX = 0;
    m_currentY = 0;
}

void ClMyPrinter::beginNewPage()
{
    surface().newPage();
    m_x = 0;
    m_y = 0;
    m_currentX = m_x;
    m_currentY = m_y;
}

void ClMyPrinter::endPrint()
{
    if (m_surface) {
        m_surface->finish();
        m_surface.reset();
    }
}

void ClMyPrinter::abortPrint()
{
    if (m_surface) {
        m_surface->abort();
        m_surface.reset();
    }
}

bool ClMyPrinter::ensureLinesFit(int lines)
{
    bool newPage = false;
    // One line more than asked is reserved: with a text height of 240 and 13536 available, lines =
    // 2 breaks the page once m_y exceeds 12816.
    if (availableHeight() - (lines + 1) * surface().textHeight() < m_y) {
        beginNewPage();
        newPage = true;
    }
    m_currentY = m_y;
    return newPage;
}

void ClMyPrinter::endLine()
{
    m_x = 0;
    m_y += surface().textHeight();
}

QString ClMyPrinter::nextToken(QString &text, const QString &separator)
{
    // An empty separator yields the whole text as one piece; otherwise "ab cd" split at a space
    // gives "ab " and then "cd".
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    QString token;
    if (at < 0) {
        token.swap(text);
    } else {
        token = text.left(at + separator.size());
        text.remove(0, at + separator.size());
    }
    return token;
}

// Each piece keeps its separator, so the pieces of a line joined give the text as it was.
void ClMyPrinter::printText(QString text, double x, double y, const QString &separator)
{
    if (x != -1)
        setCurrentX(x);
    if (y != -1)
        setCurrentY(y);
    PrintSurface &pages = surface();
    m_x = m_currentX;
    m_y = m_currentY;
    bool first = true;
    while (!text.isEmpty()) {
        const QString token = nextToken(text, separator);
        const double width = pages.textWidth(token);
        // The first piece is never wrapped, wherever x starts. A piece's trailing separator counts
        // towards its width.
        if (!first && m_x + width > availableWidth()) {
            endLine();
            ensureLinesFit(2);
        }
        pages.drawText(leftMargin + m_x, topMargin + m_y, token);
        m_x += width;
        first = false;
    }
    // Empty text skips the loop but still ends a line, which leaves a blank one.
    endLine();
    ensureLinesFit(2);
    m_currentX = 0;
    m_currentY = m_y;
}

void ClMyPrinter::printVertLine(double space)
{
    ensureLinesFit(0);
    const double gap = std::round(surface().textHeight() * space);
    m_currentY += gap;
    const double right = availableWidth();
    surface().drawLine(leftMargin, topMargin + m_currentY, leftMargin + right, topMargin + m_currentY);
    // A line leaves the printer's position at its end.
    m_x = right;
    // The layout stays on the rule while the caller's position moves a gap below it, so text
    // printed with y = -1 starts under the gap, but another rule measures from this one.
    m_y = m_currentY;
    m_currentY += gap;
}

int32_t ClMyPrinter::PrintRTF(const QTextDocument &document)
{
    const QRectF within(leftMargin, topMargin, availableWidth(), availableHeight());
    surface().drawDocument(document, within);
    return 0;
}
