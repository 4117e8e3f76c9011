#pragma once

#include "project/OptionsModel.h"

#include <QDialog>
#include <array>

class FieldValidator;
class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QTableWidget;

// "Options": the user's display options on four tabs (format, colours, styles and font size of
// the communication windows; the windows shown; date/time stamps; the control-character
// shortcuts). The widgets show an OptionsModel, which holds the logic; fields are checked when
// the user leaves them (FieldValidator). Nothing changes before OK; OK stores and saves the
// options, and the caller applies them to the windows. GUI thread only.
class frmOptions final : public QDialog
{
    Q_OBJECT

public:
    // Loads the current options: the dialog opens on the tab "Display ".
    explicit frmOptions(QWidget *owner);
    ~frmOptions() override;

    // The options command: shows the dialog modally over owner on tab (1 to 4; anything else
    // the first) and returns true when OK stored the options. The caller stops the
    // communication first and applies the options afterwards.
    static bool showOptions(QWidget *owner, int tab = 1);

    // Selects tab n (1-based) as a click on it would, when 1 < n <= the number of tabs.
    void openOnTab(int tab);

    const OptionsModel &model() const { return m_model; }

private:
    void buildDisplayPage(QWidget *page);
    void buildDisplayModesPage(QWidget *page);
    void buildStampsPage(QWidget *page);
    void buildShortcutsPage(QWidget *page);
    void buildButtons(QBoxLayout *layout);
    QFrame *colorBox(const QString &name, OptionsModel::ColorBox box, QWidget *parent);
    void connectControls();
    void addFieldChecks();

    // Runs a model operation between taking the user's entries and showing the result.
    template <typename Operation> auto run(Operation operation);
    void readControls();
    void showControls();
    void showControlStates();

    // The shortcut grid (gridCtrlCharacters).
    void initShortcutGrid();
    void refreshShortcutGrid();
    void gridDoubleClicked(int row, int column);
    bool gridKeyPressed(const QKeyEvent &event);

    void cmdOK_Click();
    void cmdHelp_Click();
    bool eventFilter(QObject *watched, QEvent *event) override;

    OptionsModel m_model;
    FieldValidator *m_validator = nullptr;

    QTabBar *m_tbsOptions = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QWidget *> m_picOptions;
    QButtonGroup *m_optionOutputFormatting = nullptr;
    std::array<QFrame *, 4> m_colorBoxes {}; // by OptionsModel::ColorBox
    std::array<QLabel *, 3> m_colorLabels {};
    std::array<QCheckBox *, 3> m_checkBld {};
    std::array<QCheckBox *, 3> m_checkItl {};
    std::array<QCheckBox *, 3> m_checkUndrln {};
    std::array<QLabel *, 3> m_stylePictures {};
    QFrame *m_line1 = nullptr;
    QComboBox *m_comboFontSize = nullptr;
    std::array<QCheckBox *, 4> m_checkCommWindowModes {};
    QCheckBox *m_checkControlCharName = nullptr;
    QCheckBox *m_checkControlCharSuppress = nullptr;
    QCheckBox *m_checkTimeStamp = nullptr;
    QCheckBox *m_checkDateStamp = nullptr;
    QCheckBox *m_checkStampReturnToLine = nullptr;
    QCheckBox *m_chkStampIntervals = nullptr;
    QLineEdit *m_txtStampIntervals = nullptr;
    QCheckBox *m_chkStampPause = nullptr;
    QLineEdit *m_txtStampPause = nullptr;
    QButtonGroup *m_optTimeResolution = nullptr;
    QTableWidget *m_gridCtrlCharacters = nullptr;
    QAbstractButton *m_cmdOK = nullptr;
    QAbstractButton *m_cmdCancel = nullptr;
    QAbstractButton *m_cmdHelp = nullptr;
};
