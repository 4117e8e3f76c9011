#pragma once

#include "platform/InternalErrorReporter.h"
#include "platform/ScopedInstall.h"
#include "sequence/ClSequence.h"
#include "sequence/Common_Function.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace seqtest {

constexpr int16_t Any = SpecialCharacter::AnyByte;
constexpr int16_t Opt = SpecialCharacter::OptionalByte;
constexpr int16_t Delay = SpecialCharacter::Delay;
constexpr int16_t Brk = SpecialCharacter::Break;
constexpr int16_t Line = SpecialCharacter::LineControl;
constexpr int16_t Mask = SpecialCharacter::MaskedByte;
constexpr int16_t Not = SpecialCharacter::NotByte;

using Elements = std::vector<int16_t>;

inline ClSequence makeSequence(const Elements &elements)
{
    ClSequence seq;
    for (int16_t e : elements)
        seq.appendCharacter(e);
    return seq;
}

inline Elements elementsOf(const ClSequence &seq)
{
    const Elements all = seq.IntSequence();
    return Elements(all.begin(), all.begin() + seq.size());
}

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
    RecordingReporter reporter;
    ScopedInstall<InternalErrorReporter> installed(reporter);
    try {
        action();
        ADD_FAILURE() << "no internal error, expected " << number << " \"" << message << "\"";
    } catch (const InternalErrorException &error) {
        EXPECT_EQ(error.reportedNumber(), number);
        EXPECT_EQ(str(error.message()), message);
        EXPECT_EQ(str(error.source()), "Tessaline." + module);
    }
    EXPECT_EQ(reporter.reports.size(), 1u);
}

} // namespace seqtest
