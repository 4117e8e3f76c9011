// The printout of the communication window shown.

#include "display/ClMyPrinter.h"
#include "display/CommWindows.h"
#include "display/MdPrint.h"
#include "platform/PrintDialogService.h"
#include "project/settings/ProgramSettings.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>

namespace {

// No page numbers; the selection preselected, offered, or not to be chosen.
constexpr int32_t withSelectionFlags = 265;
constexpr int32_t offerSelectionFlags = 264;
constexpr int32_t withoutSelectionFlags = 268;

// The range of the window with its formats, as it came: a break the window added to keep an
// endless line short joins its two pieces again.
void copyWindowText(const CommWindowView &window, const QTextCursor &range, QTextDocument &into)
{
    into.clear();
    into.setDefaultFont(window.document()->defaultFont());
    QTextCursor(&into).insertFragment(QTextDocumentFragment(range));
    const int start = range.selectionStart();
    const int end = range.selectionEnd();
    const std::vector<int32_t> breaks = window.softBreaks();
    // From the back, so the positions still ahead keep their place.
    for (auto at = breaks.rbegin(); at != breaks.rend(); ++at) {
        if (*at < start || *at >= end)
            continue;
        QTextCursor join(&into);
        join.setPosition(*at - start);
        join.deleteChar();
    }
}

} // namespace

namespace MdPrint {

void printCommunication(const CommWindows &windows)
{
    const CommWindowView &window = *windows.rtfWin(std::clamp(ProgramSettings::commTabIndex, 0, 3));
    QTextCursor range = window.textCursor();
    ClMyPrinter &pages = printer();
    // The text a search selected is no choice of the user's: the whole window stays the default.
    const int32_t flags = !range.hasSelection() ? withoutSelectionFlags
        : windows.selectionIsFoundText()        ? offerSelectionFlags
                                                : withSelectionFlags;
    if (!pages.setup(flags))
        return;
    if ((pages.Flags() & PrintDialogFlags::selection) == 0)
        range.select(QTextCursor::Document);
    // A document of its own: the notes manager's buffer keeps what it holds.
    QTextDocument text;
    copyWindowText(window, range, text);
    const int copies = std::max<int>(pages.copies(), 1);
    for (int copy = 1; copy <= copies; ++copy) {
        pages.PrintRTF(text);
        if (copy < copies)
            pages.beginNewPage();
    }
    pages.endPrint();
}

} // namespace MdPrint
