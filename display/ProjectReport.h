#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

// One line of the project report: text printed word-wrapped at its separator, or a rule across
// the page.
struct ReportLine
{
    QString text; // empty: an empty line
    bool bold = false;
    QString separator = QStringLiteral(" ");
    bool rule = false;

    bool operator==(const ReportLine &) const = default;
};

// The project report up to the project notes: the title with the time it was printed, the
// project file, the communication settings, every send sequence and every receive sequence
// with its options, from the current project (ProgramSettings and the two sequence lists).
// Sequences are shown in ProgramSettings::sequenceDisplayMode and numbered from 0; numbers
// and the time are written in the user's locale. GUI thread only.
std::vector<ReportLine> projectReport(const QDateTime &printedAt);
