#pragma once

#include "project/LoggingDialogModel.h"

#include <QDialog>
#include <array>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Start Logging / Create Log File(s)": folder and base name of the log files, their format,
// overwrite or append, the representations logged with the names of their files, and the
// advanced choices. The widgets show a LoggingDialogModel, which holds the logic; OK stores the
// choices as the logging settings and the user's settings. GUI thread only.
class frmSaveLogFileDlg final : public QDialog
{
    Q_OBJECT

public:
    // Loads the logging settings.
    explicit frmSaveLogFileDlg(QWidget *owner);
    ~frmSaveLogFileDlg() override;

    // Shows the dialog modally over owner; true when OK stored valid choices.
    static bool showLoggingDialog(QWidget *owner);

    // Shows text in label, shortened from the left ("... " and its tail) until it fits into the
    // label's width less 200 twips, or down to "... " when nothing of it fits.
    static void fitTextToLabel(QLabel &label, const QString &text);

    const LoggingDialogModel &model() const { return m_model; }

private:
    void buildBasicSettings(QLayout *layout);
    void buildRepresentations(QLayout *layout);
    void buildAdvancedSettings(QLayout *layout);
    void buildButtons(QBoxLayout *layout);
    void connectControls();

    void readControls();
    void showControls();
    void updateFileNamePreview();

    void cmdOK_Click();
    void cmdChangeLogFileBase_Click();
    void labelHtmlHeader_Click();

    LoggingDialogModel m_model;
    QLineEdit *m_textLogFileBase = nullptr;
    QAbstractButton *m_cmdChangeLogFileBase = nullptr;
    QButtonGroup *m_logFileOption = nullptr;
    QLabel *m_labelHtmlHeader = nullptr;
    QButtonGroup *m_optAppend = nullptr;
    std::array<QCheckBox *, 4> m_checkLog = {};
    std::array<QLabel *, 4> m_labFileCreated = {};
    QCheckBox *m_chkLogCommWindowDisabled = nullptr;
    QCheckBox *m_chkLogNoHeaders = nullptr;
    QAbstractButton *m_cmdOK = nullptr;
    QAbstractButton *m_cmdCancel = nullptr;
    QAbstractButton *m_cmdHelp = nullptr;
};
