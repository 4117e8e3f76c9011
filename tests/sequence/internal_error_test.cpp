/*
 * Checks how an internal error is reported and then thrown, and the text that describes the
 * operating system. raiseInternalError passes its report to the installed reporter and then throws
 * an InternalErrorException, so the tests install a fake reporter and compare its records with the
 * fields of the caught exception.
 */
#include "platform/ProgramInfo.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeInternalErrorReporter.h"
#include "sequence/InternalError.h"
#include "sequence/OsVersion.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Common_Function;

TEST(InternalErrorReport, textNamesProgramVersionNumberAndModule)
{
    EXPECT_EQ(internalErrorReportText(1003, QStringLiteral("modSequenceManagement")),
        QStringLiteral("Tessaline V") + ProgramInfo::versionText()
            + QStringLiteral("\r\nInternal error 1003 in module modSequenceManagement"));
}

TEST(InternalErrorReport, reportsThenThrowsItsOwnError)
{
    FakeInternalErrorReporter reporter;
    ScopedInstall<InternalErrorReporter> installed(reporter);

    try {
        raiseInternalError(
            1003, QStringLiteral("illegal delete index"), QStringLiteral("modSequenceManagement"));
        // Reached only if nothing was thrown; without it the test would pass with none of the
        // checks in the handler having run.
        FAIL() << "raiseInternalError returned";
    } catch (const InternalErrorException &error) {
        const QString reportText = QStringLiteral("Tessaline V") + ProgramInfo::versionText()
            + QStringLiteral("\r\nInternal error 1003 in module modSequenceManagement");
        // The thrown number is 0x80040000 + 1000, read as a signed 32-bit value. The 1003 given by
        // the caller is found only in reportedNumber() and in the texts.
        EXPECT_EQ(error.number(), -2147220504);
        EXPECT_EQ(static_cast<uint32_t>(error.number()), 0x800403E8u);
        EXPECT_EQ(error.reportedNumber(), 1003);
        EXPECT_EQ(error.source(), QStringLiteral("Tessaline.modSequenceManagement"));
        EXPECT_EQ(error.description(), reportText);
        EXPECT_EQ(error.message(), QStringLiteral("illegal delete index"));
        // The reporter gets one text with the caller's message on a line of its own, while the
        // exception keeps description and message apart.
        EXPECT_EQ(reporter.reports, QStringList({ reportText + QStringLiteral("\r\nillegal delete index") }));
    }
}

TEST(InternalErrorReport, errorNumberIsTheSameWhateverTheCallerReports)
{
    FakeInternalErrorReporter reporter;
    ScopedInstall<InternalErrorReporter> installed(reporter);

    for (const int32_t number : { 1000, 1002, 1003 }) {
        try {
            raiseInternalError(number, QStringLiteral("x"), QStringLiteral("ClSequence"));
        } catch (const Common_Function::InternalErrorException &error) {
            EXPECT_EQ(error.number(), InternalErrorException::errorNumber);
            EXPECT_EQ(error.reportedNumber(), number);
        }
    }
    // Counts the reports over the whole loop: one for each of the three numbers.
    EXPECT_EQ(reporter.reports.size(), 3);
}

// Without an installed reporter nothing may wait for a user.
TEST(InternalErrorReport, defaultReporterDoesNotBlock)
{
    EXPECT_THROW(raiseInternalError(1000, QStringLiteral("Internal comm. processing error"),
                     QStringLiteral("MdCommunication.printAndLogIntCommData")),
        InternalErrorException);
}

TEST(OsVersionText, namesPlatformAndVersion)
{
    const QString text = osVersionText();

    EXPECT_TRUE(text.startsWith(QStringLiteral("platform="))) << text.toStdString();
    // The version needs three numeric parts, and the closing space in the pattern requires that it
    // does not end the text.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(" version=\\d+\\.\\d+\\.\\d+ "))))
        << text.toStdString();
}
