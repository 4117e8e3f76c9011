#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tess::test {

// The pages of a PDF file as pdftotext reads them (poppler-utils), in reading order; empty when
// the file cannot be read.
inline QStringList pdfPages(const QString &file)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    pages.removeLast(); // behind the last page's form feed
    return pages;
}

// The lines of a page, with the blanks at both ends and the empty lines dropped, runs of blanks
// within a line made one.
inline QStringList pdfLines(const QString &page)
{
    QStringList lines;
    for (const QString &line : page.split(QLatin1Char('\n'))) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            lines.append(simple);
    }
    return lines;
}

} // namespace tess::test
