/*
 * Copies three HTML templates between an editor's boxes and the global logging settings; ok stores
 * the boxes before it saves, whereas backToDefault changes the settings first and then refills the
 * boxes from them.
 */
#include "project/HtmlTemplateEditorModel.h"

#include "display/MdLogFileSettings.h"
#include "project/UserSettings.h"

void HtmlTemplateEditorModel::loadTemplates()
{
    boxes = { MdLogFile::htmlHeaderTemplate, MdLogFile::htmlFooterTemplate,
        MdLogFile::htmlDataElementTemplate };
}

void HtmlTemplateEditorModel::storeTemplates()
{
    MdLogFile::htmlHeaderTemplate = boxes.header;
    MdLogFile::htmlFooterTemplate = boxes.footer;
    MdLogFile::htmlDataElementTemplate = boxes.element;
}

void HtmlTemplateEditorModel::ok()
{
    storeTemplates();
    ProgramSettings::saveUserSettings(false);
}

void HtmlTemplateEditorModel::backToDefault()
{
    MdLogFile::initHtmlTemplates();
    loadTemplates();
}
