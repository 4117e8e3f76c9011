#pragma once

#include "display/CommDataRenderer.h"
#include "display/DisplayClock.h"
#include "display/LogFiles.h"

// The renderer the engine draws through and the log files it writes, installed as the engine's
// display and the program's log files from construction to destruction. The main window shows
// the window buffers. GUI thread only.
class ProgramCommDisplay final
{
public:
    ProgramCommDisplay();
    ~ProgramCommDisplay();
    ProgramCommDisplay(const ProgramCommDisplay &) = delete;
    ProgramCommDisplay &operator=(const ProgramCommDisplay &) = delete;

    CommDataRenderer &renderer() { return m_renderer; }
    LogFiles &logFiles() { return m_log; }

private:
    EngineDisplayClock m_clock;
    LogFiles m_log;
    CommDataRenderer m_renderer { m_log, m_clock };
};
