/*
 * Runs the first character of a key through the shared filter, which refuses it by zeroing it.
 */
#include "platform/widgets/NumericKeyFilter.h"

#include "sequence/KeyFilter.h"

#include <QKeyEvent>

bool numericKeyAccepted(const QKeyEvent &event)
{
    if (event.text().isEmpty())
        return true;
    int16_t keyAscii = static_cast<int16_t>(event.text().at(0).unicode());
    Common_Function::numericKeyPressFilter(keyAscii);
    return keyAscii != 0;
}
