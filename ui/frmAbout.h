#pragma once

#include <QDialog>

// "About Tessaline": the product name and version, what the program is for, the
// configuration it runs in, and links to the maker's pages and to a support mail that carries
// the configuration summary. Modal with the main window as owner; OK is both the Enter and
// the Esc button. GUI thread only.
class frmAbout final : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *owner);

private:
    void labEmail_Click();
};
