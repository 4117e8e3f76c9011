/*
 * Connects log and renderer before installing either, and undoes the steps in reverse order on
 * destruction.
 */
#include "ui/ProgramCommDisplay.h"

ProgramCommDisplay::ProgramCommDisplay()
{
    m_log.attachRenderer(&m_renderer);
    CommDisplay::install(&m_renderer);
    LogFiles::install(&m_log);
}

ProgramCommDisplay::~ProgramCommDisplay()
{
    LogFiles::install(nullptr);
    CommDisplay::install(nullptr);
    m_log.attachRenderer(nullptr);
}
