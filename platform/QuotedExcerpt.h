#pragma once

#include <QString>
#include <QStringView>

// Texts read from a file, a device or the settings can be of any length. A message box, a status
// text or a stored setting that quotes one takes this bounded piece of it, so that a crafted
// 50 MB name is laid out and copied like a short one.
namespace QuotedExcerpt {

// More than any name, path or channel text a user types; enough to recognise one.
inline constexpr qsizetype defaultLimit = 200;

// The text itself when it has at most `limit` characters; otherwise its first characters and
// "..." (never splitting a surrogate pair), `limit` characters in all.
QString of(QStringView text, qsizetype limit = defaultLimit);

} // namespace QuotedExcerpt
