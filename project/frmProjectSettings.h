#pragma once

#include "project/ProjectSettingsModel.h"

#include <QDialog>

class FieldValidator;
class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QTimer;

// "Project Settings": the communication settings of the current project on three tabs
// (communication mode, channels and line parameters; flow control; content filter and channel
// aliases). The widgets show a ProjectSettingsModel, which holds the logic; each field is checked
// when the user leaves it (FieldValidator), and OK applies the settings to the project. The port
// lists follow the ports and taps plugged in while the dialog is open. GUI thread only.
class frmProjectSettings final : public QDialog
{
    Q_OBJECT

public:
    // Loads the settings of the project: the dialog opens on the tab "Communication".
    explicit frmProjectSettings(QWidget *owner,
        ProjectSettingsPortLists::Sources sources = ProjectSettingsPortLists::Sources::system());
    ~frmProjectSettings() override;

    // The project settings command: shows the dialog modally over owner on tab (1 to 3; 2 is
    // "Flow Control", 3 "Comm. Filter / Alias", anything else the first) and returns true when OK
    // applied the settings. The caller stops the communication first; afterwards, OK or not, it
    // hands the project's channel settings to the channel objects and refreshes its display.
    static bool showProjectSettings(QWidget *owner, int tab = 1);

    // Selects tab n (1-based) as a click on it would, when 1 < n <= the number of tabs.
    void openOnTab(int tab);

    const ProjectSettingsModel &model() const { return m_model; }

private:
    void buildCommunicationPage(QWidget *page);
    void buildFlowControlPage(QWidget *page);
    void buildFilterAliasPage(QWidget *page);
    void buildButtons(QBoxLayout *layout);
    void connectControls();
    void addFieldChecks();

    // Runs a model operation between taking the user's entries and showing the result.
    template <typename Operation> auto run(Operation operation);
    void readControls();
    void showControls();
    void showLists();
    void showControlStates();

    void cmdOK_Click();
    void cmdHelp_Click();
    void TimerPortList_Timer();
    void focusField(ProjectSettingsModel::Focus focus);
    bool eventFilter(QObject *watched, QEvent *event) override;

    ProjectSettingsModel m_model;
    FieldValidator *m_validator = nullptr;
    QTimer *m_timerPortList = nullptr;

    QTabBar *m_tbsOptions = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QWidget *> m_picOptions;
    QButtonGroup *m_optionType = nullptr;
    QLabel *m_lblSelectPortA = nullptr;
    QLabel *m_lblSelectPortAIntercept = nullptr;
    QLabel *m_lblSelectPortB = nullptr;
    QComboBox *m_comboChannel1 = nullptr;
    QComboBox *m_comboChannel2 = nullptr;
    QLabel *m_labCommChnlHelp[2] = {};
    QGroupBox *m_frameComPortSettings = nullptr;
    QLabel *m_labCommSpeed = nullptr;
    QComboBox *m_comboCommSpeed = nullptr;
    QList<QWidget *> m_lineParameterRows;
    QComboBox *m_parityCombo = nullptr;
    QComboBox *m_parErrCombo = nullptr;
    QComboBox *m_dataBitsCombo = nullptr;
    QComboBox *m_stopBitsCombo = nullptr;
    QLabel *m_labWendelSigLevel = nullptr;
    QComboBox *m_comboWendelSigLevel = nullptr;
    QLabel *m_labNoBaudRate = nullptr;
    QLabel *m_labNoBaudRate2 = nullptr;
    QLabel *m_labNoBaudRateTap = nullptr;
    QLabel *m_labNoBaudRateKestroScan = nullptr;
    QGroupBox *m_frameFlowControl = nullptr;
    QButtonGroup *m_optFlowControl = nullptr;
    QLabel *m_labFlowWarning = nullptr;
    QLabel *m_labFlowControlUnavailable1 = nullptr;
    QLabel *m_labNoBaudRate3 = nullptr;
    QLabel *m_labChangeCommMode = nullptr;
    QButtonGroup *m_optContentFilter = nullptr;
    QLineEdit *m_txtDefault1 = nullptr;
    QLineEdit *m_txtDefault2 = nullptr;
    QLineEdit *m_txtAlias1 = nullptr;
    QLineEdit *m_txtAlias2 = nullptr;
    QAbstractButton *m_cmdOK = nullptr;
    QAbstractButton *m_cmdCancel = nullptr;
    QAbstractButton *m_cmdHelp = nullptr;
};
