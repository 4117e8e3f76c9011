/*
 * Maps the numeric format codes to ClipboardFormat and passes each call to the current
 * ClipboardService. An unknown code never reaches the service: setting does nothing, reading gives
 * an empty text and the query gives false.
 */
#include "sequence/ClipboardFunctions.h"

#include "platform/ClipboardService.h"

#include <optional>

namespace Common_Function {
namespace {

std::optional<ClipboardFormat> formatOfCode(int16_t format)
{
    if (format == clipboardFormatText)
        return ClipboardFormat::plainText;
    if (format == clipboardFormatRtf)
        return ClipboardFormat::richText;
    return std::nullopt;
}

} // namespace

void clipboardClear()
{
    ClipboardService::current().clear();
}

void clipboardSetText(const QString &text, int16_t format)
{
    if (const auto known = formatOfCode(format))
        ClipboardService::current().setText(text, *known);
}

QString clipboardGetText(int16_t format)
{
    const auto known = formatOfCode(format);
    return known ? ClipboardService::current().text(*known) : QString();
}

bool clipboardHasText(int16_t format)
{
    const auto known = formatOfCode(format);
    // The text itself is fetched as well, because a format can be offered with nothing in it.
    return known && ClipboardService::current().hasFormat(*known)
        && !ClipboardService::current().text(*known).isEmpty();
}

} // namespace Common_Function
