#pragma once

#include "sequence/modSequenceManagement.h"
#include "tests/common/scoped_state.h"
#include "tests/common/sequence_elements.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace tess::test {

// Appends a send sequence to the project's list the way the editor does: fills the empty slot
// behind the last sequence, then adds it.
inline void addSend(const QString &name, const Elements &elements)
{
    using namespace modSequenceManagement;
    SendSequenceRecord &record = sendSeqList[static_cast<std::size_t>(sendSeqCount)];
    record.name = name;
    record.sequence = sequenceOf(elements);
    sendSeq_addNewElement();
}

// The same for a receive sequence answered by the send sequence at answerIndex (-1 for none).
inline void addReceive(const QString &name, int16_t answerIndex, const Elements &elements)
{
    using namespace modSequenceManagement;
    ReceiveSequenceRecord &record = receiveSeqList[static_cast<std::size_t>(receiveSeqCount)];
    record.name = name;
    record.sequence = sequenceOf(elements);
    record.answerIndex = answerIndex;
    receiveSeq_addNewElement();
}

// The names in the project's lists, in list order.
inline QStringList sendNames()
{
    QStringList names;
    for (int16_t i = 0; i < modSequenceManagement::sendSeqCount; ++i)
        names.append(modSequenceManagement::sendSeqList[static_cast<std::size_t>(i)].name);
    return names;
}

inline QStringList receiveNames()
{
    QStringList names;
    for (int16_t i = 0; i < modSequenceManagement::receiveSeqCount; ++i)
        names.append(modSequenceManagement::receiveSeqList[static_cast<std::size_t>(i)].name);
    return names;
}

// Both lists empty for the life of a case, as they were before afterwards.
struct EmptySequenceLists
{
    ScopedValue<std::vector<SendSequenceRecord>> sendList { modSequenceManagement::sendSeqList, {} };
    ScopedValue<std::vector<ReceiveSequenceRecord>> receiveList { modSequenceManagement::receiveSeqList, {} };
    ScopedValue<int16_t> sendCountScope { modSequenceManagement::sendSeqCount, 0 };
    ScopedValue<int16_t> receiveCountScope { modSequenceManagement::receiveSeqCount, 0 };
    int16_t &sendCount = modSequenceManagement::sendSeqCount;
    int16_t &receiveCount = modSequenceManagement::receiveSeqCount;
};

} // namespace tess::test
