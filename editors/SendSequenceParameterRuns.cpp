/*
 * Builds a sequence from an original by putting a value in place of each run of wildcards. After
 * resetState(), nextParameter() finds the first run and copies what stands before it; each
 * takeValue() then adds a value and moves to the next run, or adds the rest and returns true. Only
 * positions are kept, so every call needs the same original.
 */
#include "editors/SendSequenceParameterRuns.h"

#include "sequence/InternalError.h"

namespace {

// Appends original[from .. to - 1] to target; nothing for an empty range.
void appendRange(ClSequence &target, const ClSequence &original, int32_t from, int32_t to)
{
    if (from >= to)
        return;
    ClSequence part;
    original.getPart(from, to - 1, part);
    target.appendSequence(part);
}

} // namespace

void SendSequenceParameterRuns::resetState()
{
    m_success = false;
    m_parameterCount = 0;
    // Start and length of zero make the next search begin at the front.
    m_runStart = m_runLength = m_runMinimum = m_copiedUpTo = 0;
    m_lastParameter = false;
    m_expandedSeq.clear();
}

void SendSequenceParameterRuns::nextParameter(const ClSequence &originalSeq)
{
    originalSeq.findNextWildcardPosition(m_runStart, m_runLength, m_runMinimum, m_runStart + m_runLength);
    // A negative start means that no run was found, which callers must rule out beforehand.
    if (m_runStart < 0)
        Common_Function::raiseInternalError(Common_Function::illegalValueError,
            QStringLiteral("original sequence without wildcards"),
            QStringLiteral("frmSendSequenceParameter"));
    appendRange(m_expandedSeq, originalSeq, m_copiedUpTo, m_runStart);
    ++m_parameterCount;
    // With runs at 2 to 3 and at 5, the first call copies 0 to 1 and sets this to 4; the second
    // copies 4 and sets it to 6.
    m_copiedUpTo = m_runStart + m_runLength;
    int32_t start = 0;
    int32_t length = 0;
    int32_t minimum = 0;
    // Looks ahead into local variables, so the current run stays available to runPart() and
    // afterPart().
    m_lastParameter = !originalSeq.findNextWildcardPosition(start, length, minimum, m_copiedUpTo);
}

bool SendSequenceParameterRuns::takeValue(const ClSequence &originalSeq, const ClSequence &value)
{
    m_expandedSeq.appendSequence(value);
    if (!m_lastParameter) {
        nextParameter(originalSeq);
        return false;
    }
    appendRange(m_expandedSeq, originalSeq, m_copiedUpTo, originalSeq.size());
    m_success = true;
    return true;
}

ClSequence SendSequenceParameterRuns::runPart(const ClSequence &originalSeq) const
{
    ClSequence part;
    appendRange(part, originalSeq, m_runStart, m_runStart + m_runLength);
    return part;
}

ClSequence SendSequenceParameterRuns::afterPart(const ClSequence &originalSeq) const
{
    ClSequence part;
    appendRange(part, originalSeq, m_runStart + m_runLength, originalSeq.size());
    return part;
}
