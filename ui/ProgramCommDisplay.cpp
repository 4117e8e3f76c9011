#include "ui/ProgramCommDisplay.h"

ProgramCommDisplay::ProgramCommDisplay()
{
    CommDisplay::install(&m_renderer);
}

ProgramCommDisplay::~ProgramCommDisplay()
{
    CommDisplay::install(nullptr);
}
