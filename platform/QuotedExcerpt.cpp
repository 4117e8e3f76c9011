/*
 * Shortens a text to a limit that includes the dots.
 */
#include "platform/QuotedExcerpt.h"

namespace QuotedExcerpt {

QString of(QStringView text, qsizetype limit)
{
    if (text.size() <= limit)
        return text.toString();
    static constexpr QStringView ellipsis = u"...";
    // A limit of 200 keeps 197 characters, or 196 when the 197th is a high surrogate.
    qsizetype kept = qMax<qsizetype>(0, limit - ellipsis.size());
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept).toString() + ellipsis.toString();
}

} // namespace QuotedExcerpt
