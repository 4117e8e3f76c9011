#pragma once

#include "display/CommDataRenderer.h"
#include "display/CommLogSink.h"
#include "display/DisplayClock.h"

// The renderer the engine draws through, installed as its display from construction to
// destruction. The main window shows its window buffers. GUI thread only.
class ProgramCommDisplay final
{
public:
    ProgramCommDisplay();
    ~ProgramCommDisplay();
    ProgramCommDisplay(const ProgramCommDisplay &) = delete;
    ProgramCommDisplay &operator=(const ProgramCommDisplay &) = delete;

    CommDataRenderer &renderer() { return m_renderer; }

private:
    SystemDisplayClock m_clock;
    // Log files are not written yet: nothing is logged.
    NullCommLogSink m_log;
    CommDataRenderer m_renderer { m_log, m_clock };
};
