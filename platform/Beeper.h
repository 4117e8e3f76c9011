#pragma once

// The short warning sound of a refused key or input. The program installs the toolkit's beep
// (platform/widgets/QtServices.h); until then, and in tests, it is silent. GUI thread only.
class Beeper
{
public:
    virtual ~Beeper() = default;

    virtual void beep() = 0;

    static Beeper &current();
    // Non-owning; nullptr restores silence.
    static void install(Beeper *beeper);
};
