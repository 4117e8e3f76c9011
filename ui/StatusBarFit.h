#pragma once

#include <QString>
#include <vector>

// How the panels of the status bar share its width. A panel that keeps its whole text (the
// communication state) gets the room it needs first; the others give way, the widest first, so
// that the narrow ones stay whole and the wide ones end equally wide, cut with an ellipsis.
// Pure: the widths come from the measure given.
namespace StatusBarFit {

// Text widths as the panels draw them.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual int width(const QString &text) const = 0;
    // The text when it is no wider than width, else its longest beginning followed by an
    // ellipsis that is; empty when not even the ellipsis is.
    virtual QString elided(const QString &text, int width) const = 0;
    virtual int ellipsisWidth() const = 0;
};

// A panel's text. Should a panel that keeps its whole text have less room than that, its first
// lead and last end characters (the words that name a state and what closes its detail) stay
// and the part between them is cut; when that is not enough either, the text is cut at its end.
struct PanelText
{
    QString text;
    qsizetype lead = 0;
    qsizetype end = 0;

    bool operator==(const PanelText &) const = default;
};

struct Panel
{
    PanelText text;
    int chrome = 0; // the panel's width beside its text: frame, margins, picture
    bool keepsWhole = false;
};

struct Fitted
{
    QString text; // as shown
    int width = 0; // of the panel
    bool cut = false;
};

// The panels in their order, side by side with spacing between them, together no wider than
// available (panels of width 0 where there is no room at all).
std::vector<Fitted> fit(
    const std::vector<Panel> &panels, int available, int spacing, const TextMeasure &measure);

} // namespace StatusBarFit
