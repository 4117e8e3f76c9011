#pragma once

#include <QString>
#include <vector>

// Collects many text pieces and joins them once, so that a document of many thousand pieces is
// not copied again for every piece. The length is kept as a running sum; no call walks the parts.
class ClStringConcat
{
public:
    ClStringConcat() { reset(); }

    void append(const QString &nextPart);
    // Replaces the last part; with no parts it appends.
    void replace(const QString &replacement);
    // All parts joined in order. The parts stay; appending may go on.
    QString getResult() const;
    // Total length of all parts in characters.
    qsizetype size() const { return m_totalLength; }
    void reset();

private:
    static constexpr std::size_t slotStep = 64;

    std::vector<QString> m_parts;
    qsizetype m_totalLength = 0;
};
