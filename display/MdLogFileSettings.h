#pragma once

#include <QString>
#include <cstdint>

// The log files' module state that the user settings load and save and the engine and main
// window read: whether logging runs, what is logged in which format, and the HTML templates.
// GUI thread only.
namespace MdLogFile {

extern int32_t loggingState; // 0 not logging, 2 log files open and being written
extern bool logAscii;
extern bool logHex;
extern bool logDecimal;
extern bool logBinary;
extern int16_t logFormat; // 0 plain text, 1 HTML, 2 RTF
extern QString logBaseFilePath; // folder and base name; empty until the logging dialog sets it
extern bool logAppendMode;
extern bool commWindowDisabled; // while logging, the communication windows get no output
extern bool logNoHeaders;
extern QString htmlHeaderTemplate;
extern QString htmlFooterTemplate;
extern QString htmlDataElementTemplate;

// Sets the three HTML templates to the built-in ones.
void initHtmlTemplates();

} // namespace MdLogFile
