#pragma once

#include <QString>

// The HTML template editor without its widgets: the three templates of the HTML logs as its
// boxes hold them (CR LF line ends), taken from and stored into the logging settings
// (MdLogFile). The dialog (frmEditHTMLHeader) shows `boxes` and writes the user's text back
// before OK; tests call the members directly. GUI thread only.
class HtmlTemplateEditorModel
{
public:
    // Characters a box takes from the user, a line break counting as the two of CR LF.
    static constexpr int maxLength = 2048;

    struct Boxes
    {
        QString header; // txtHeader
        QString footer; // txtFooter
        QString element; // txtElement
    };

    Boxes boxes;

    // The three templates into the boxes.
    void loadTemplates();
    // The three boxes into the templates.
    void storeTemplates();
    // Stores the templates and saves the user settings.
    void ok();
    // Sets the templates to the built-in ones at once (a later Cancel keeps them) and shows
    // them.
    void backToDefault();
};
