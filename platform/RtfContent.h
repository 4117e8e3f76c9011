#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Rich text as the program's RTF reader and writer exchange it: paragraphs of runs of text,
// each run in one character format. A line break inside a paragraph is U+2028 (as QTextDocument
// keeps it), a tab is '\t'. Widgets convert it to and from QTextDocument
// (platform/widgets/RtfTextDocument.h).
struct RtfRunFormat
{
    QString fontFamily; // empty: the document's default font
    int32_t halfPoints = 0; // font size in half points; 0: the default size
    std::optional<uint32_t> colour; // 0xRRGGBB; none: the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const RtfRunFormat &) const = default;
};

size_t qHash(const RtfRunFormat &format, size_t seed = 0);

struct RtfRun
{
    QString text;
    RtfRunFormat format;

    bool operator==(const RtfRun &) const = default;
};

struct RtfParagraph
{
    std::vector<RtfRun> runs;

    bool operator==(const RtfParagraph &) const = default;
};

struct RtfContent
{
    // At least one paragraph, as in a QTextDocument; an empty document has one without runs.
    std::vector<RtfParagraph> paragraphs { RtfParagraph {} };

    bool operator==(const RtfContent &) const = default;

    // Appends text in a format to the last paragraph, joining it to the last run when the
    // formats are equal. The paragraph stays in stream-safe form (platform/StreamSafeText.h): no
    // run of combining marks longer than 30, also across runs.
    void append(const QString &text, const RtfRunFormat &format);
    void newParagraph() { paragraphs.emplace_back(); }
    QString plainText() const;
};
