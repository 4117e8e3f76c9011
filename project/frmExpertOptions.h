#pragma once

#include "project/FirmwareUpdate.h"

#include <QDialog>
#include <QHash>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QStackedWidget;
class QTabBar;

// "Expert Options": the three expert switches of the communication engine (the outside
// high-priority driver, data forwarding in Monitoring mode, the I/O error detection of COM
// ports) on the tab "Performance", and the firmware update of the tap accessory on the tab
// "Devices". The switches change only on OK; they last until the program ends, as the user
// settings keep them out of the settings store. While the update tool runs the dialog stays
// painted but takes no input and cannot be closed. GUI thread only.
class frmExpertOptions final : public QDialog
{
    Q_OBJECT

public:
    enum Tab { performanceTab = 0, devicesTab, tabCount };

    // Loads the current switches: the dialog opens on the tab "Performance". The update is
    // timed by clock.
    explicit frmExpertOptions(QWidget *owner, FirmwareUpdate::Clock clock = FirmwareUpdate::steadyClock());
    ~frmExpertOptions() override;

    // The expert options command: shows the dialog modally over owner on tab (1 or 2; anything
    // else the first) and returns true when OK stored the switches. The caller stops the
    // communication first and refreshes its display afterwards.
    static bool showExpertOptions(QWidget *owner, int tab = 1);

    // Selects tab n (1-based) as a click on it would, when 1 < n <= the number of tabs.
    void openOnTab(int tab);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPerformancePage(QWidget *page);
    void buildDevicesPage(QWidget *page);
    void buildButtons(QBoxLayout *layout);
    // The wrapping label that carries the caption of an option or check button.
    void captionOf(QLabel *caption, QAbstractButton *button);
    void Form_Load();
    void selectTab(int tab);

    void cmdFirmwareUpdate_Click();
    void cmdOK_Click();
    void cmdHelp_Click();

    FirmwareUpdate::Clock m_clock;
    bool m_updating = false;
    QHash<QObject *, QAbstractButton *> m_captionButtons;

    QTabBar *m_tbsOptions = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QWidget *> m_picOptions;
    QButtonGroup *m_optProgramMode = nullptr;
    QButtonGroup *m_optDataForwarding = nullptr;
    QCheckBox *m_chkDisableHotplug = nullptr;
    QCheckBox *m_chkUnderstand = nullptr;
    QAbstractButton *m_cmdFirmwareUpdate = nullptr;
    QLabel *m_labUpdateProgress = nullptr;
    QLabel *m_labUpdatePath = nullptr;
    QAbstractButton *m_cmdOK = nullptr;
    QAbstractButton *m_cmdCancel = nullptr;
    QAbstractButton *m_cmdHelp = nullptr;
};
