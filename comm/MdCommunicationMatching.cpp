// Receive-sequence matching: each element of a receive record, and each pause tick of an empty
// receive queue, offered to every active receive sequence; time gaps, the data an attempt
// captured, the checksum test, and the actions of a match.
#include "comm/MdCommunication.h"

#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The element the receive loop offers for an empty receive queue, once per direction.
constexpr SequenceElement pauseTick = SpecialCharacter::Delay;
constexpr int32_t unitsPerDay = 8640000; // of 10 ms
// A gap below this means midnight passed between the two elements.
constexpr int32_t midnightThreshold = -1000;
constexpr int32_t maxMatchCount = 999999999;

bool monitoringMode()
{
    return ProgramSettings::commSettings.CommType == 1;
}

// A sequence without function characters never sees the break and line-control elements the
// receive loop inserts, nor the line state that follows a line-control element.
bool offeredTo(const ReceiveSequenceRecord &record, SequenceElement element, SequenceElement previous)
{
    return record.containsFunctionCharacters != 0
        || (element != SpecialCharacter::Break && element != SpecialCharacter::LineControl
            && previous != SpecialCharacter::LineControl);
}

// With "either checksum" the result positions of the captured data show the outcome as the digit
// 1 (right) or 0 (wrong), so that a comment can print it.
void markChecksumResult(const ClChecksumCalc &checksum, ClSequence &captured, bool right)
{
    const int32_t size = captured.size();
    const int32_t start
        = checksum.resultStart() >= 0 ? checksum.resultStart() : size + checksum.resultStart();
    const int32_t end = std::min(start + checksum.resultSize() - 1, size - 1);
    for (int32_t k = std::max(start, 0); k <= end; ++k)
        captured.setCharacter(k, right ? '1' : '0');
}

// Whether the checksum of the captured data lets the match stand.
bool checksumAccepts(ReceiveSequenceRecord &record, ClSequence &captured)
{
    const ClChecksumCalc &checksum = record.checksumCalc;
    if (!checksum.valid())
        return true;
    const bool right = checksum.calcFromSpec(captured, false);
    switch (record.checksumValidation) {
    case ChecksumValidation::checksumRight:
        return right;
    case ChecksumValidation::checksumWrong:
        return !right;
    case ChecksumValidation::checksumAny:
        markChecksumResult(checksum, captured, right);
        return true;
    default:
        return true;
    }
}

// Every cursor of direction back at the start and its captured data cleared; through the index
// only the busy sequences need it.
void restartDirection(ReceiveMatchIndex &index, int16_t direction)
{
    std::vector<ReceiveSequenceRecord> &list = modSequenceManagement::receiveSeqList;
    const auto restart = [&](int16_t each) {
        ReceiveSequenceRecord &record = list.at(static_cast<std::size_t>(each));
        // A sequence added since the start has no cursors yet.
        if (record.matchSequence.numOfCursors() > direction)
            record.matchSequence.setCursors(direction, 0);
        record.capturedData.at(static_cast<std::size_t>(direction)).clear();
    };
    if (index.enabled()) {
        index.resetDirection(direction, restart);
        return;
    }
    for (int16_t each = 0; each < modSequenceManagement::receiveSeqCount; ++each)
        restart(each);
}

// An element as the receive loop offers it.
struct Offer
{
    SequenceElement element;
    SequenceElement previous;
    int32_t time; // 10 ms units of the day; -1 for now
};

// One element offered to the receive sequences of its direction.
class ReceiveMatching
{
public:
    ReceiveMatching(MdCommunication &engine, SequenceElement element, SequenceElement previous,
        int16_t direction, int32_t time)
        : m_engine(engine)
        , m_offer { element, previous, time }
        , m_direction(direction)
        , m_pending(std::move(engine.matchPending))
    {
    }

    ~ReceiveMatching() { m_engine.matchPending = std::move(m_pending); }

    // True when any sequence matched.
    bool run()
    {
        std::vector<ReceiveSequenceRecord> &list = modSequenceManagement::receiveSeqList;
        ReceiveMatchIndex &index = m_engine.matchIndex;
        if (!index.enabled()) {
            // Cursors move where the index does not see them.
            index.invalidate();
            for (int16_t i = 0; i < modSequenceManagement::receiveSeqCount && !m_offeringEnded; ++i)
                offerIfTakingPart(i, list.at(static_cast<std::size_t>(i)), m_offer);
            return m_anyMatched;
        }
        for (const ReceiveMatchIndex::Candidate candidate :
            index.candidates(m_direction, m_offer.element, m_offer.previous, m_offer.time)) {
            if (m_offeringEnded)
                break;
            ReceiveSequenceRecord &record = list.at(static_cast<std::size_t>(candidate.index));
            if (candidate.heldFrom != 0)
                giveHeldBytes(candidate.index, record, candidate.heldFrom, index.lastSerial(m_direction) - 1);
            offerIfTakingPart(candidate.index, record, m_offer);
            index.update(m_direction, candidate.index, record);
        }
        return m_anyMatched;
    }

    // At the end of the receive loop: the held bytes go to the idle sequences they start, as they
    // would have gone when they came.
    void giveHeldBytes()
    {
        std::vector<ReceiveSequenceRecord> &list = modSequenceManagement::receiveSeqList;
        ReceiveMatchIndex &index = m_engine.matchIndex;
        for (const ReceiveMatchIndex::Candidate candidate : index.startedByHeldBytes(m_direction)) {
            ReceiveSequenceRecord &record = list.at(static_cast<std::size_t>(candidate.index));
            giveHeldBytes(candidate.index, record, candidate.heldFrom, index.lastSerial(m_direction));
            index.update(m_direction, candidate.index, record);
        }
    }

private:
    enum class GapStep { none, passed, completed };

    // The direction's held bytes with the serials from first to last.
    void giveHeldBytes(int16_t index, ReceiveSequenceRecord &record, uint64_t first, uint64_t last)
    {
        for (uint64_t serial = first; serial <= last; ++serial) {
            const ReceiveMatchIndex::HeldByte &held = m_engine.matchIndex.held(m_direction, serial);
            // A held byte is a data byte: the element before it was no line change.
            Offer offer { held.byte, sequenceEndMarker, held.time };
            offerIfTakingPart(index, record, offer);
        }
    }

    ClSequence &capturedOf(ReceiveSequenceRecord &record) const
    {
        return record.capturedData.at(static_cast<std::size_t>(m_direction));
    }

    void offerIfTakingPart(int16_t index, ReceiveSequenceRecord &record, Offer &offer)
    {
        if (record.active == 1 && record.matchSequence.size() > 0)
            offerTo(index, record, offer);
    }

    void offerTo(int16_t index, ReceiveSequenceRecord &record, Offer &offer)
    {
        const bool tick = offer.element == pauseTick;
        const GapStep gap = passTimeGap(record, offer);
        if (!tick)
            record.lastCharTime.at(static_cast<std::size_t>(m_direction)) = offer.time;
        std::vector<SequenceElement> &pending = m_pending;
        pending.clear();
        // A gap at the end completes the sequence, also when the element that showed the gap is
        // over starts an attempt of its own: that element is offered afresh after the match.
        if (gap == GapStep::completed)
            concludeMatch(index, record, pending, 0);
        if (!tick && offeredTo(record, offer.element, offer.previous))
            pending.push_back(offer.element);
        feed(index, record, pending);
    }

    // Moves the cursor over a time gap ("&" and its length in 10 ms units) that the time since
    // the direction's last element fulfils. A pause tick may pass over "#" in front of the gap.
    GapStep passTimeGap(ReceiveSequenceRecord &record, Offer &offer)
    {
        // A gap is a function character.
        if (record.containsFunctionCharacters == 0)
            return GapStep::none;
        ClSequence &pattern = record.matchSequence;
        const int32_t size = pattern.size();
        const int32_t cursor = pattern.Cursors(m_direction);
        int32_t pos = cursor;
        if (offer.element == pauseTick) {
            int32_t skipped = cursor;
            while (skipped < size - 1 && pattern.getCharacter(skipped) == SpecialCharacter::OptionalByte)
                ++skipped;
            if (skipped < size && pattern.getCharacter(skipped) == SpecialCharacter::Delay)
                pos = skipped;
        }
        if (pos >= size || pattern.getCharacter(pos) != SpecialCharacter::Delay)
            return GapStep::none;
        if (offer.time == -1) {
            // Read once; it serves the remaining sequences of this element.
            offer.time = m_engine.nowMsOfDay() / 10;
        }
        int32_t &lastTime = record.lastCharTime.at(static_cast<std::size_t>(m_direction));
        if (lastTime == ReceiveSequenceRecord::noCharacterTime)
            lastTime = offer.time;
        int32_t gap = offer.time - lastTime;
        if (gap < midnightThreshold)
            gap += unitsPerDay;
        // A gap as the last element has no length: any time fulfils it.
        const bool hasLength = pos < size - 1;
        const int32_t required = hasLength ? std::max<int32_t>(pattern.getCharacter(pos + 1), 0) : -1;
        if (gap < required)
            return GapStep::none;
        lastTime = offer.time;
        ClSequence &captured = capturedOf(record);
        if (cursor == 0)
            captured.clear();
        captured.appendCharacter(SpecialCharacter::Delay);
        if (hasLength)
            captured.appendCharacter(static_cast<SequenceElement>(required));
        const int32_t next = hasLength ? pos + 2 : pos + 1;
        pattern.setCursors(m_direction, next);
        return next == size ? GapStep::completed : GapStep::passed;
    }

    // Offers the pending elements one by one. An attempt that fails is tried again from the
    // element after its start, so that no match ending at a later element is lost although the
    // matcher never tests the element that broke an attempt against the start of the sequence.
    void feed(int16_t index, ReceiveSequenceRecord &record, std::vector<SequenceElement> &pending)
    {
        ClSequence &pattern = record.matchSequence;
        ClSequence &captured = capturedOf(record);
        for (std::size_t k = 0; k < pending.size() && !m_offeringEnded; ++k) {
            const SequenceElement element = pending[k];
            const int32_t before = pattern.Cursors(m_direction);
            const bool complete = pattern.characterMatching(m_direction, element);
            if (pattern.Cursors(m_direction) == 0) {
                // The attempt failed at this element, which is tried again too.
                if (captured.size() > 0) {
                    captured.appendCharacter(element);
                    retryAfterStart(captured, pending, k + 1);
                }
                continue;
            }
            // A new attempt captures from its own first element on.
            if (before == 0)
                captured.clear();
            captured.appendCharacter(element);
            if (complete)
                concludeMatch(index, record, pending, k + 1);
        }
    }

    // Ends the attempt: the captured elements after its first one go in front of pending[at].
    static void retryAfterStart(ClSequence &captured, std::vector<SequenceElement> &pending, std::size_t at)
    {
        const auto retried = static_cast<std::size_t>(std::max(captured.size() - 1, 0));
        pending.insert(pending.begin() + static_cast<std::ptrdiff_t>(at), retried, SequenceElement {});
        for (std::size_t i = 0; i < retried; ++i)
            pending[at + i] = captured.getCharacter(static_cast<int32_t>(i) + 1);
        captured.clear();
    }

    // The sequence stands complete: its checksum decides, then its actions follow. An attempt
    // the checksum refuses is tried again from its second element.
    void concludeMatch(
        int16_t index, ReceiveSequenceRecord &record, std::vector<SequenceElement> &pending, std::size_t at)
    {
        ClSequence &captured = capturedOf(record);
        if (!checksumAccepts(record, captured)) {
            record.matchSequence.setCursors(m_direction, 0);
            retryAfterStart(captured, pending, at);
            return;
        }
        carryOutActions(index, record);
    }

    void carryOutActions(int16_t index, ReceiveSequenceRecord &record)
    {
        m_anyMatched = true;
        if (record.matchCount < maxMatchCount)
            ++record.matchCount;
        // The send engine sends it in this idle pass; a monitor only listens.
        if (record.answerIndex != -1 && !monitoringMode())
            m_engine.enqueueSendSequence(record.answerIndex, ClSequence());
        QString &comments = m_engine.pendingCommentText;
        if (!record.comment.isEmpty()) {
            const QString text = record.commentHasPlaceholders != 0
                ? m_engine.expandComment(index, m_direction)
                : record.comment;
            if (!comments.isEmpty())
                comments += QLatin1Char(' ');
            comments += text;
        }
        if (record.lineBreakAfterComment > 0)
            comments += QLatin1String("\r\n");
        if (record.timeStampAfterComment > 0)
            m_engine.headerAfterComment = true;
        if (record.snapshotTrigger > 0 && m_engine.snapshotArmed && !m_engine.snapshotTriggered)
            m_engine.snapshotPending = true;
        if (record.stopCommunication > 0) {
            m_engine.stopRequested = true;
            comments += QLatin1String("\r\nCommunication stopped by receive sequence \"") + record.name
                + QLatin1String("\".");
        }
        record.matchSequence.setCursors(m_direction, 0);
        capturedOf(record).clear();
        if (ProgramSettings::noParallelMatching) {
            // Every sequence of this direction starts again, and the element goes no further.
            restartDirection(m_engine.matchIndex, m_direction);
            m_offeringEnded = true;
        }
    }

    MdCommunication &m_engine;
    Offer m_offer; // its time is read on the first gap that needs it
    const int16_t m_direction;
    bool m_anyMatched = false;
    bool m_offeringEnded = false;
    // The elements still to offer to the sequence in hand; its memory is the engine's, kept
    // from one element to the next.
    std::vector<SequenceElement> m_pending;
};

} // namespace

bool MdCommunication::matchReceivedCharacter(
    SequenceElement element, SequenceElement previous, int16_t direction, int32_t time10ms)
{
    // Pause ticks are no data: a frame that arrives in several records, with empty reads of the
    // queue in between, is still one frame.
    if (element != pauseTick && direction != lastMatchDirection) {
        lastMatchDirection = direction;
        if (ProgramSettings::frameBasedMatching) {
            restartDirection(matchIndex, 0);
            restartDirection(matchIndex, 1);
        }
    }
    headerAfterComment = false;
    return ReceiveMatching(*this, element, previous, direction, time10ms).run();
}

ReceiveMatchIndexScope::ReceiveMatchIndexScope(MdCommunication &engine)
    : m_engine(engine)
{
    m_engine.matchIndex.begin(modSequenceManagement::receiveSeqList, modSequenceManagement::receiveSeqCount);
}

ReceiveMatchIndexScope::~ReceiveMatchIndexScope()
{
    for (const int16_t direction : { 0, 1 })
        ReceiveMatching(m_engine, sequenceEndMarker, sequenceEndMarker, direction, -1).giveHeldBytes();
    m_engine.matchIndex.end();
}
