/*
 * Keeps one process-wide beeper pointer and answers with a silent object while it is null.
 */
#include "platform/Beeper.h"

namespace {

class SilentBeeper final : public Beeper
{
public:
    void beep() override { }
};

Beeper *installedBeeper = nullptr;

} // namespace

Beeper &Beeper::current()
{
    static SilentBeeper silent;
    return installedBeeper ? *installedBeeper : silent;
}

void Beeper::install(Beeper *beeper)
{
    installedBeeper = beeper;
}
