/*
 * Gives the sequence tests short names for the element helpers and one check for internal errors,
 * which joins two sources: the exception supplies number, message and module, the installed
 * reporter the count.
 */
#pragma once

#include "platform/InternalErrorReporter.h"
#include "platform/ScopedInstall.h"
#include "sequence/ClSequence.h"
#include "sequence/Common_Function.h"
#include "tests/common/sequence_elements.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace seqtest {

using namespace tess::test::special;
using tess::test::Elements;
using tess::test::elementsOf;
using tess::test::sequenceOf;

inline std::string str(const QString &text)
{
    return text.toStdString();
}

// Keeps reports off the error stream and counts them.
class RecordingReporter : public InternalErrorReporter
{
public:
    void showReport(const QString &errDescription) override { reports.push_back(errDescription); }
    std::vector<QString> reports;
};

// Runs action, which must end in exactly one internal-error report with this number, message
// and module.
template <class Action>
void expectInternalError(
    Action action, int32_t number, const std::string &message, const std::string &module = "ClSequence")
{
    // Declared before the installation that refers to it, so it is destroyed after it.
    RecordingReporter reporter;
    ScopedInstall<InternalErrorReporter> installed(reporter);
    try {
        action();
        // This failure doesn't leave the function, so the report count below is still checked. An
        // exception of another type passes through to GoogleTest.
        ADD_FAILURE() << "no internal error, expected " << number << " \"" << message << "\"";
    } catch (const InternalErrorException &error) {
        EXPECT_EQ(error.reportedNumber(), number);
        EXPECT_EQ(str(error.message()), message);
        EXPECT_EQ(str(error.source()), "Tessaline." + module);
    }
    EXPECT_EQ(reporter.reports.size(), 1u);
}

} // namespace seqtest
