#pragma once

#include "platform/PrintDialogService.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class PrintSurface;
class QTextDocument;

// The printer of the printouts: the printer dialog, fixed page margins, a print position,
// word-wrapped lines with automatic page breaks, rules across the page, and rich text page by
// page. All positions are twips (1/1440 inch) relative to the top-left margin corner, so x = 0,
// y = 0 is the first printable position inside the margins; the margins are measured from the
// edge of the paper.
//
// A printout runs: setup, then startPrint and text output or PrintRTF, beginNewPage between
// copies and endPrint at the end; output without startPrint begins the document. GUI thread
// only.
class ClMyPrinter
{
public:
    using SurfaceFactory = std::function<std::unique_ptr<PrintSurface>(const PrintDialogChoice &)>;

    static constexpr double leftMargin = 1440;
    static constexpr double topMargin = 1152;
    static constexpr double rightMargin = 720;
    static constexpr double bottomMargin = 1152;

    // The pages go where the printer dialog said (PrintSurface::open).
    ClMyPrinter();
    // Tests hand in pages of their own.
    explicit ClMyPrinter(SurfaceFactory factory);
    ~ClMyPrinter();

    // The largest x and y inside the right and bottom margins.
    double availableWidth();
    double availableHeight();
    double currentX() const { return m_currentX; }
    // A negative position is stored as 0.
    void setCurrentX(double x);
    double currentY() const { return m_currentY; }
    void setCurrentY(double y);
    bool fontBold() const { return m_bold; }
    void setFontBold(bool bold);
    // 1 portrait, 2 landscape; applied by startPrint.
    int16_t orientation() const { return m_choice.orientation; }
    void setOrientation(int16_t orientation) { m_choice.orientation = orientation; }
    // What the printer dialog said last.
    int32_t Flags() const { return m_choice.flags; }
    int16_t colorMode() const { return m_choice.colorMode; }
    int16_t copies() const { return m_copies; }

    // Shows the printer dialog with PrintDialogFlags and keeps its choices; false when the
    // user cancelled, and nothing changes.
    bool setup(int32_t flags);
    // Ends a document still open and begins a new one with the choices of the dialog; the
    // print position goes to 0, 0.
    void startPrint();
    void beginNewPage();
    // Ends the document and sends it.
    void endPrint();
    // Abandons the document.
    void abortPrint();
    // Prints text from x, y (-1 keeps the current value), broken into lines at the separator,
    // which stays with the text before it: a line ends before a piece that would run past the
    // right margin; a piece wider than a line gets a line of its own and runs past the margin.
    // Ends the line; a new page begins when fewer than three lines are left. The print position
    // ends at the start of the next line.
    void printText(QString text, double x, double y, const QString &separator);
    // A rule across the page, space text lines below the print position and as much above the
    // next line; with 0 it lies directly under the line before.
    void printVertLine(double space);
    // Prints the whole document within the four margins, from the current page on, with as
    // many pages as it needs; the document is not changed. Returns 0.
    int32_t PrintRTF(const QTextDocument &document);

private:
    PrintSurface &surface();
    bool ensureLinesFit(int lines);
    void endLine();
    static QString nextToken(QString &text, const QString &separator);

    SurfaceFactory m_factory;
    std::unique_ptr<PrintSurface> m_surface;
    PrintDialogChoice m_choice;
    int16_t m_copies = 0;
    bool m_bold = false;
    double m_currentX = 0;
    double m_currentY = 0;
    // The position where the next text is printed.
    double m_x = 0;
    double m_y = 0;
};
