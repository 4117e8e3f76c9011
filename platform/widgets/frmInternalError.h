#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Tessaline Internal Error": the program's last word when one of its consistency checks
// fails. Shows the report with the operating-system line, can copy both to the clipboard and
// start a mail to the support address with them, and closes with "Exit Tessaline". Modal,
// without an owner. GUI thread only.
class frmInternalError final : public QDialog
{
    Q_OBJECT

public:
    explicit frmInternalError(QWidget *parent = nullptr);

    // The report: program and version, the internal error's number and module, and the
    // caller's text. Set before the dialog is shown.
    QString errDescription;

    // The report and the operating-system line as the dialog shows them.
    static QString errorText(const QString &errDescription);

protected:
    bool event(QEvent *event) override;

private:
    void cmdSendErrorInformation_Click();

    QPlainTextEdit *m_txtErr = nullptr;
    // What txtErr shows, with its CR LF line breaks, for the clipboard and the mail.
    QString m_errorText;
};
