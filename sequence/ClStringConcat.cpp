/*
 * Gathers text parts in a vector and joins them into one string whose space is reserved from the
 * running length.
 */
#include "sequence/ClStringConcat.h"

void ClStringConcat::append(const QString &nextPart)
{
    if (m_parts.size() == m_parts.capacity())
        m_parts.reserve(m_parts.capacity() + slotStep);
    m_parts.push_back(nextPart);
    m_totalLength += nextPart.size();
}

void ClStringConcat::replace(const QString &replacement)
{
    if (m_parts.empty()) {
        append(replacement);
        return;
    }
    // The difference may be negative; it must be taken before the old part is overwritten.
    m_totalLength += replacement.size() - m_parts.back().size();
    m_parts.back() = replacement;
}

QString ClStringConcat::getResult() const
{
    QString result;
    result.reserve(m_totalLength);
    for (const QString &part : m_parts)
        result += part;
    return result;
}

void ClStringConcat::reset()
{
    m_parts.clear();
    // clear() alone would keep the capacity a long document had reached.
    m_parts.shrink_to_fit();
    m_parts.reserve(slotStep);
    m_totalLength = 0;
}
