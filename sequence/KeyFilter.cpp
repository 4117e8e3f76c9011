/*
 * Lets through or swallows one typed key by changing its code in place.
 */
#include "sequence/KeyFilter.h"

#include "platform/Beeper.h"

#include <QLocale>

namespace Common_Function {

void numericKeyPressFilter(int16_t &keyAscii)
{
    if (keyAscii <= 32)
        return;
    const QChar key(static_cast<char16_t>(keyAscii));
    // isDigit also accepts digits of other scripts, hence the limit to ASCII.
    if (key.isDigit() && key.unicode() < 128)
        return;
    if (QLocale().toString(-0.1).contains(key))
        return;
    keyAscii = 0;
    Beeper::current().beep();
}

} // namespace Common_Function
