/*
 * Defines the log settings with the values they have before any are loaded: ASCII only, plain
 * text, appending. The three HTML templates start out empty; initHtmlTemplates gives them the
 * built-in text.
 */
#include "display/MdLogFileSettings.h"

namespace MdLogFile {

int32_t loggingState = 0;
bool logAscii = true;
bool logHex = false;
bool logDecimal = false;
bool logBinary = false;
int16_t logFormat = 0;
QString logBaseFilePath;
bool logAppendMode = true;
bool commWindowDisabled = false;
bool logNoHeaders = false;
QString htmlHeaderTemplate;
QString htmlFooterTemplate;
QString htmlDataElementTemplate;

void initHtmlTemplates()
{
    // Leaves a paragraph and a span open, which htmlFooterTemplate closes, so what is logged in
    // between shares their font and keeps its blanks.
    htmlHeaderTemplate = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        "\"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
        "<html>\r\n"
        "<head>\r\n"
        "<title>Tessaline Log File</title>\r\n"
        "<meta name=\"description\" content=\"Tessaline Log File\">\r\n"
        "</head>\r\n"
        "<body bgcolor=#%BACKCOLOR% text=#000000>\r\n"
        "<h3>%HEADERMSG%</h3>\r\n"
        "<p><span style=\"white-space:pre-wrap;font-family:'Courier New', Courier, monospace; "
        "font-size:small\">\r\n");
    htmlFooterTemplate = QStringLiteral("</span></p>\r\n<h3>%FOOTERMSG%</h3>\r\n</body>\r\n</html>\r\n");
    htmlDataElementTemplate = QStringLiteral("<span style=\"color:#%TEXTCOLOR%\">%DATA%</span>");
}

} // namespace MdLogFile
