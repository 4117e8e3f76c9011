#pragma once

#include "sequence/ClSequence.h"

#include <cstdint>

// The wildcard dialog's walk through a send sequence without its widgets: the runs of "?" and
// "#" one after the other, each filled with the value the user entered, building the expanded
// sequence from the fixed parts and the values. frmSendSequenceParameter shows it; tests drive
// it directly. GUI thread only.
class SendSequenceParameterRuns
{
public:
    // Back to before the first run: nothing expanded, no run, not successful.
    void resetState();
    // Moves to the run after the current one and appends the fixed part before it. A sequence
    // without a further run is a caller's fault: internal error 1002, module
    // "frmSendSequenceParameter".
    void nextParameter(const ClSequence &originalSeq);
    // Appends the value entered for the current run. On the last run the rest of the sequence
    // follows and the result is true (success); otherwise the next run is presented.
    bool takeValue(const ClSequence &originalSeq, const ClSequence &value);

    // The current run and what lies after it in the original sequence.
    ClSequence runPart(const ClSequence &originalSeq) const;
    ClSequence afterPart(const ClSequence &originalSeq) const;

    const ClSequence &expandedSeq() const { return m_expandedSeq; }
    bool success() const { return m_success; }
    int16_t parameterCount() const { return m_parameterCount; }
    int32_t runStart() const { return m_runStart; }
    int32_t runLength() const { return m_runLength; }
    int32_t runMinimum() const { return m_runMinimum; }
    bool lastParameter() const { return m_lastParameter; }

private:
    ClSequence m_expandedSeq;
    bool m_success = false;
    int16_t m_parameterCount = 0;
    int32_t m_runStart = 0;
    int32_t m_runLength = 0;
    int32_t m_runMinimum = 0;
    int32_t m_copiedUpTo = 0;
    bool m_lastParameter = false;
};
