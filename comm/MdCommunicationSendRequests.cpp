// What asks the send engine to send: the send list's requests (once, start or stop periodic
// sending), the periodic sends that fall due, and the lamps that set the modem lines by hand.
#include "comm/MdCommunication.h"

#include "comm/SendMode.h"
#include "comm/SendSteps.h"
#include "comm/WildcardDialogService.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/InternalError.h"
#include "sequence/modSequenceManagement.h"

namespace {

constexpr int32_t flowManualRtsDtr = 1;

// The user fills in the wildcards; the filled-in sequence with its checksum becomes the one sent.
// False when the user cancelled.
bool fillInWildcards(SendSequenceRecord &record)
{
    ClSequence expanded;
    if (!WildcardDialogService::current().fillInWildcards(SendSteps::sendableCopy(record.sequence), expanded))
        return false;
    record.preparedSequence.copyFrom(expanded);
    record.containsFunctionCharacters = record.preparedSequence.containsFunctionCharacters() ? -1 : 0;
    if (record.checksumCalc.valid())
        record.checksumCalc.calcFromSpec(record.preparedSequence, true);
    return true;
}

} // namespace

void MdCommunication::sendSequenceByIndex(int16_t index, int16_t mode)
{
    if (index < 0 || index >= modSequenceManagement::sendSeqCount)
        Common_Function::raiseInternalError(Common_Function::indexRangeError,
            QStringLiteral("sendSequenceByIndex: Illegal send sequence index"),
            QStringLiteral("MdCommunication"));
    SendSequenceRecord &record = modSequenceManagement::sendSeqList.at(static_cast<std::size_t>(index));
    // Ending a periodic send needs neither a running communication nor the wildcards.
    if (mode == SendMode::StopRepeat) {
        record.repeatActive = 0;
        return;
    }
    if (communicationStopped())
        startCommunication();
    bool go = sendEngineRuns();
    // A running periodic send keeps the sequence filled in when it started.
    if (go && record.containsWildcards != 0 && record.repeatActive == 0)
        go = fillInWildcards(record);
    if (!go) {
        record.repeatActive = 0;
        return;
    }
    if (mode == SendMode::StartRepeat) {
        record.repeatActive = -1;
        record.lastRepeatTime = nowMsOfDay();
    }
    enqueueSendSequence(index, record.preparedSequence);
}

void MdCommunication::processRepeatedSends()
{
    if (!sendEngineRuns() || !readyForTransmission())
        return;
    for (int16_t index = 0; index < modSequenceManagement::sendSeqCount; ++index) {
        SendSequenceRecord &record = modSequenceManagement::sendSeqList.at(static_cast<std::size_t>(index));
        if (record.repeatActive == 0)
            continue;
        // Due from when it was last queued, not from when it went out; elapsedMs counts across
        // midnight.
        if (elapsedMs(record.lastRepeatTime, false) >= record.repeatInterval) {
            record.lastRepeatTime = msOfDay;
            enqueueSendSequence(index, record.preparedSequence);
        }
    }
}

void MdCommunication::setRtsDtrManual(bool rts, bool dtr)
{
    if (ProgramSettings::commSettings.CommFlowControl == flowManualRtsDtr
        && ProgramSettings::commSettings.CommType == 0)
        setRtsDtr(rts, dtr);
}
