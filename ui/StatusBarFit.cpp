#include "ui/StatusBarFit.h"

#include <algorithm>
#include <numeric>

namespace StatusBarFit {

namespace {

// Widths no wider than each need that together take at most room: the narrow needs are met,
// the wide ones share what is left equally (the first of them in order a pixel more where it
// does not divide).
std::vector<int> share(const std::vector<int> &needs, int room)
{
    std::vector<std::size_t> narrowFirst(needs.size());
    std::iota(narrowFirst.begin(), narrowFirst.end(), std::size_t(0));
    std::stable_sort(narrowFirst.begin(), narrowFirst.end(),
        [&needs](std::size_t a, std::size_t b) { return needs[a] < needs[b]; });
    std::vector<int> widths(needs.size());
    int left = std::max(room, 0);
    for (std::size_t k = 0; k < narrowFirst.size(); ++k) {
        const std::size_t index = narrowFirst[k];
        const int count = int(narrowFirst.size() - k);
        const int equal = left / count;
        if (needs[index] <= equal) {
            widths[index] = needs[index];
            left -= needs[index];
            continue;
        }
        std::vector<std::size_t> wide(narrowFirst.begin() + std::ptrdiff_t(k), narrowFirst.end());
        std::sort(wide.begin(), wide.end());
        int extra = left - equal * count;
        for (const std::size_t each : wide)
            widths[each] = equal + (extra-- > 0 ? 1 : 0);
        break;
    }
    return widths;
}

QString cutText(const Panel &panel, int room, const TextMeasure &measure)
{
    if (room <= 0)
        return {};
    const PanelText &text = panel.text;
    const qsizetype middle = text.text.size() - text.lead - text.end;
    if (panel.keepsWhole && middle > 0) {
        const QString lead = text.text.left(text.lead);
        const QString end = text.text.right(text.end);
        const QString cutMiddle = measure.elided(
            text.text.mid(text.lead, middle), room - measure.width(lead) - measure.width(end));
        // Measured whole again: a font may draw the joined pieces a little wider than apart.
        const QString shown = lead + cutMiddle + end;
        if (!cutMiddle.isEmpty() && measure.width(shown) <= room)
            return shown;
    }
    return measure.elided(text.text, room);
}

} // namespace

std::vector<Fitted> fit(
    const std::vector<Panel> &panels, int available, int spacing, const TextMeasure &measure)
{
    if (panels.empty())
        return {};
    const int room = available - spacing * int(panels.size() - 1);
    std::vector<int> needs;
    std::vector<std::size_t> keeping;
    std::vector<std::size_t> giving;
    // What the panels that give way need to show at least an ellipsis; the others have the rest.
    int givingLeast = 0;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const Panel &panel = panels[i];
        needs.push_back(panel.chrome + measure.width(panel.text.text));
        if (panel.keepsWhole) {
            keeping.push_back(i);
        } else {
            giving.push_back(i);
            givingLeast += std::min(needs[i], panel.chrome + measure.ellipsisWidth());
        }
    }
    const auto needsOf = [&needs](const std::vector<std::size_t> &group) {
        std::vector<int> groupNeeds;
        for (const std::size_t i : group)
            groupNeeds.push_back(needs[i]);
        return groupNeeds;
    };
    std::vector<int> widths(panels.size());
    const std::vector<int> keptWidths = share(needsOf(keeping), room - givingLeast);
    for (std::size_t k = 0; k < keeping.size(); ++k)
        widths[keeping[k]] = keptWidths[k];
    const int kept = std::accumulate(keptWidths.begin(), keptWidths.end(), 0);
    const std::vector<int> givenWidths = share(needsOf(giving), room - kept);
    for (std::size_t k = 0; k < giving.size(); ++k)
        widths[giving[k]] = givenWidths[k];

    std::vector<Fitted> fitted;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const Panel &panel = panels[i];
        if (widths[i] >= needs[i])
            fitted.push_back({ panel.text.text, widths[i], false });
        else
            fitted.push_back({ cutText(panel, widths[i] - panel.chrome, measure), widths[i], true });
    }
    return fitted;
}

} // namespace StatusBarFit
