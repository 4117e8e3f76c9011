#pragma once

#include "project/HtmlTemplateEditorModel.h"

#include <QDialog>

class MaxLengthTextEdit;

// "Customize HTML Output": the header, footer and data-element templates of the HTML logs in
// three boxes of at most 2048 characters each. OK stores them and saves the user's settings;
// "Back to Default" puts the built-in templates in effect at once. The logic is in
// HtmlTemplateEditorModel. GUI thread only.
class frmEditHTMLHeader final : public QDialog
{
    Q_OBJECT

public:
    // Loads the templates.
    explicit frmEditHTMLHeader(QWidget *owner);
    ~frmEditHTMLHeader() override;

private:
    MaxLengthTextEdit *templateBox(
        QLayout *layout, const QString &title, const char *frameName, const char *name, int lines);
    void loadTemplates();
    void cmdOK_Click();
    void cmdDefault_Click();

    HtmlTemplateEditorModel m_model;
    MaxLengthTextEdit *m_txtHeader = nullptr;
    MaxLengthTextEdit *m_txtFooter = nullptr;
    MaxLengthTextEdit *m_txtElement = nullptr;
};
