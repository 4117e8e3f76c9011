/*
 * Builds a two-page dialog in code and moves three switches between ProgramSettings and its
 * controls. The constructor creates the pages and buttons, connects them, and then has Form_Load
 * copy the switches in; cmdOK_Click copies them back, saves and accepts, after a question if the
 * external mode is chosen. The firmware update runs inside its own click handler, and m_updating
 * is the shared flag that holds back tab shortcuts, reject and closing until it returns. Long
 * captions are separate labels whose clicks the event filter passes on to their buttons.
 */
#include "project/frmExpertOptions.h"

#include "comm/MdMain.h"
#include "platform/HelpTopics.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/DialogButtonRow.h"
#include "platform/widgets/NamedControls.h"
#include "platform/widgets/Twips.h"
#include "project/UserSettings.h"
#include "project/settings/ProgramSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Sizes are in twips, 1440 to the inch: at 96 dpi 6345 twips are 423 pixels and 6030 are 402. The
// constructor treats them as a minimum.
constexpr int clientWidthTwips = 6345;
constexpr int clientHeightTwips = 6030;
constexpr int32_t helpTopic = HelpTopics::expertOptions;

QLabel *wrapped(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = named(new QLabel(text, parent), name);
    label->setWordWrap(true);
    return label;
}

// A warning sign beside its text.
QLayout *warning(QLabel *text, QWidget *parent)
{
    // The row is created without a parent; it gets its owner when the caller adds it to a layout.
    // The picture and the text belong to parent from the start.
    auto *row = new QHBoxLayout;
    auto *picture = new QLabel(parent);
    const int size = parent->style()->pixelMetric(QStyle::PM_SmallIconSize);
    picture->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return row;
}

} // namespace

// The order matters: the pages and the button row must exist before the connections are made, and
// Form_Load touches controls of both pages, so it comes after them. The clock is kept until an
// update is started.
frmExpertOptions::frmExpertOptions(QWidget *owner, FirmwareUpdate::Clock clock)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("frmExpertOptions"));
    setWindowTitle(QStringLiteral("Expert Options"));

    auto *layout = new QVBoxLayout(this);
    m_tbsOptions = named(new QTabBar(this), QStringLiteral("tbsOptions"));
    m_tbsOptions->setFocusPolicy(Qt::StrongFocus);
    m_tbsOptions->setExpanding(false);
    // The tabs must be added in the order of the enum Tab, since the tab index is used directly as
    // the page index in m_picOptions and m_pages.
    m_tbsOptions->addTab(QStringLiteral("Performance"));
    m_tbsOptions->addTab(QStringLiteral("Devices"));
    layout->addWidget(m_tbsOptions);
    m_pages = new QStackedWidget(this);
    for (int index = 0; index < tabCount; ++index) {
        auto *page = named(new QWidget(m_pages), QStringLiteral("picOptions_%1").arg(index));
        m_picOptions.append(page);
        m_pages->addWidget(page);
    }
    buildPerformancePage(m_picOptions[performanceTab]);
    buildDevicesPage(m_picOptions[devicesTab]);
    layout->addWidget(m_pages, 1);
    buildButtons(layout);

    connect(m_tbsOptions, &QTabBar::currentChanged, this, &frmExpertOptions::selectTab);
    // Makes a handler that moves by step and wraps around. Going back is a step of tabCount - 1,
    // which avoids a negative remainder: with two tabs, (0 + 1) % 2 gives 1 and (1 + 1) % 2 gives
    // 0. The shortcuts belong to the dialog and still work when the tab bar is disabled, hence the
    // test of m_updating.
    const auto nextTab = [this](int step) {
        return [this, step] {
            if (!m_updating)
                m_tbsOptions->setCurrentIndex((m_tbsOptions->currentIndex() + step) % tabCount);
        };
    };
    connect(
        new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this, nextTab(1));
    // Qt reports Shift+Tab as Backtab on some platforms and as Tab with Shift on others, so both
    // spellings are registered.
    for (const QKeySequence &keys : { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab) })
        connect(new QShortcut(keys, this), &QShortcut::activated, this, nextTab(tabCount - 1));
    // The update button follows this check box, so ticking it is what makes an update possible and
    // unticking it locks the button again.
    connect(m_chkUnderstand, &QCheckBox::toggled, m_cmdFirmwareUpdate, &QWidget::setEnabled);
    connect(m_cmdFirmwareUpdate, &QAbstractButton::clicked, this, &frmExpertOptions::cmdFirmwareUpdate_Click);
    connect(m_cmdOK, &QAbstractButton::clicked, this, &frmExpertOptions::cmdOK_Click);
    connect(m_cmdCancel, &QAbstractButton::clicked, this, &frmExpertOptions::reject);
    connect(m_cmdHelp, &QAbstractButton::clicked, this, &frmExpertOptions::cmdHelp_Click);

    Form_Load();
    // The dialog cannot be resized, so it takes the larger of the fixed size and the layout's own
    // hint; otherwise a wide font could cut off text. Form_Load has already hidden the two
    // progress labels, so they add no height to the hint.
    setFixedSize(QSize(twipsToPixels(clientWidthTwips, *this), twipsToPixels(clientHeightTwips, *this))
                     .expandedTo(sizeHint()));
}

frmExpertOptions::~frmExpertOptions() = default;

// The dialog lives on the stack for the length of exec(). Accepted comes from the accept() at the
// end of cmdOK_Click; Cancel, Escape and closing the window give false.
bool frmExpertOptions::showExpertOptions(QWidget *owner, int tab)
{
    frmExpertOptions dialog(owner);
    dialog.openOnTab(tab);
    return dialog.exec() == QDialog::Accepted;
}

void frmExpertOptions::openOnTab(int tab)
{
    // Tab 1 needs no action because the dialog starts there. Tab 2 becomes index 1, and the
    // resulting currentChanged signal reaches selectTab, which switches the page.
    if (tab > 1 && tab <= tabCount)
        m_tbsOptions->setCurrentIndex(tab - 1);
}

void frmExpertOptions::buildPerformancePage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *driver = named(new QGroupBox(QStringLiteral("Communication Driver Mode"), page),
        QStringLiteral("frameProgramExecution"));
    auto *driverLayout = new QVBoxLayout(driver);
    // The group makes its two buttons exclusive across their separate row layouts. It is owned by
    // the dialog, not by the page, and is read again in Form_Load and cmdOK_Click.
    m_optProgramMode = new QButtonGroup(this);
    const char *const modes[] = {
        "Internal (default) - High data throughput, but lower monitoring accuracy (typ. 15 milliseconds)",
        "External / High Priority Process - High monitoring accuracy (limited by serial device latency), but "
        "lower data throughput and high CPU usage. Use 'Administrator' user account for best results.",
    };
    const char *const forwarding[] = {
        "Data Forwarding for COM ports (default) - The data received on the first COM port is re-sent on the "
        "second COM, and vice versa. This allows routing serial data traffic through Tessaline.",
        "No Data Forwarding -  passive COM port monitoring only. This can improve performance for RS232 data "
        "monitoring using Tessaline Monitoring Cable.",
    };
    // Option buttons do not wrap their captions: a wrapping label carries each one.
    const auto addOptions = [this](QButtonGroup *group, const char *name, const char *const(&captions)[2],
                                QWidget *parent, QVBoxLayout *to) {
        // The position in the caption array is the button's id in the group. Form_Load and
        // cmdOK_Click take id 1 as "switch on", so the default text must stay first and the
        // external or no-forwarding text second.
        for (int index = 0; index < 2; ++index) {
            auto *row = new QHBoxLayout;
            QRadioButton *button = namedOption(group, QLatin1String(name), index, QString(), parent);
            auto *caption = new QLabel(QLatin1String(captions[index]), parent);
            caption->setWordWrap(true);
            captionOf(caption, button);
            row->addWidget(button, 0, Qt::AlignTop);
            row->addWidget(caption, 1);
            to->addLayout(row);
        }
    };
    addOptions(m_optProgramMode, "optProgramMode", modes, driver, driverLayout);
    driverLayout->addLayout(warning(wrapped(QStringLiteral("Warning - External Process Mode uses the highest "
                                                           "process priority available. High amounts of data "
                                                           "traffic can freeze your PC!"),
                                        QStringLiteral("labExternWarning"), driver),
        driver));
    layout->addWidget(driver);

    auto *monitoring = named(new QGroupBox(QStringLiteral("Tessaline Monitoring Mode"), page),
        QStringLiteral("frameMonitoringMode"));
    auto *monitoringLayout = new QVBoxLayout(monitoring);
    m_optDataForwarding = new QButtonGroup(this);
    addOptions(m_optDataForwarding, "optDataForwarding", forwarding, monitoring, monitoringLayout);
    layout->addWidget(monitoring);
    layout->addStretch(1);
}

void frmExpertOptions::buildDevicesPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *com = named(
        new QGroupBox(QStringLiteral("Windows COM Devices"), page), QStringLiteral("frameCOMHotplug"));
    auto *comLayout = new QHBoxLayout(com);
    // The box is created without text for the same reason as the option buttons: its long caption
    // has to wrap, so a label carries it.
    m_chkDisableHotplug = named(new QCheckBox(com), QStringLiteral("chkDisableHotplug"));
    auto *hotplugCaption
        = new QLabel(QStringLiteral("Disable I/O error detection / hotplug feature for Windows "
                                    "COM devices.  (Use this to fix \"general I/O error\" for "
                                    "specific COM drivers.)"),
            com);
    hotplugCaption->setWordWrap(true);
    captionOf(hotplugCaption, m_chkDisableHotplug);
    comLayout->addWidget(m_chkDisableHotplug, 0, Qt::AlignTop);
    comLayout->addWidget(hotplugCaption, 1);
    layout->addWidget(com);

    auto *tap = named(
        new QGroupBox(QStringLiteral("Tap Kestro / Tap Lumo"), page), QStringLiteral("frameKestroUpdate"));
    auto *tapLayout = new QVBoxLayout(tap);
    tapLayout->addWidget(
        wrapped(QStringLiteral("Check and update the firmware of your Tessaline Tap Kestro or "
                               "Tessaline Tap Lumo hardware accessory."),
            QStringLiteral("labFirmware"), tap));
    tapLayout->addLayout(
        warning(wrapped(QStringLiteral(
                            "Warning - Before starting the update, please unplug any other USB device "
                            "besides the Tap, if possible. Disconnect any USB-to- RS232/422/485 interfaces "
                            "or any other Embedded development equipment! "),
                    QStringLiteral("labFirmwareWarning"), tap),
            tap));
    m_chkUnderstand = named(
        new QCheckBox(QStringLiteral("I understand the warning"), tap), QStringLiteral("chkUnderstand"));
    m_cmdFirmwareUpdate = named(new QPushButton(QStringLiteral("Update Tap Kestro / Tap Lumo now!"), tap),
        QStringLiteral("cmdFirmwareUpdate"));
    // Push buttons in a QDialog are auto-default, so Enter could start the update; this turns that
    // off. The cast is valid because the object was created as a QPushButton just above, while the
    // member is declared as the base class.
    static_cast<QPushButton *>(m_cmdFirmwareUpdate)->setAutoDefault(false);
    auto *start = new QHBoxLayout;
    start->addWidget(m_chkUnderstand);
    start->addWidget(m_cmdFirmwareUpdate);
    start->addStretch(1);
    tapLayout->addLayout(start);
    layout->addWidget(tap);

    m_labUpdateProgress
        = wrapped(QStringLiteral("Waiting for the following external command line program to complete:"),
            QStringLiteral("labUpdateProgress"), page);
    // The text stays empty until cmdFirmwareUpdate_Click puts the tool's path in. It can be
    // selected with the mouse so that the user can copy it.
    m_labUpdatePath = wrapped(QString(), QStringLiteral("labUpdatePath"), page);
    m_labUpdatePath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_labUpdateProgress);
    layout->addWidget(m_labUpdatePath);
    layout->addStretch(1);
}

void frmExpertOptions::buildButtons(QBoxLayout *layout)
{
    const DialogButtonRow row = addDialogButtonRow(this, layout);
    m_cmdOK = row.cmdOK;
    m_cmdCancel = row.cmdCancel;
    m_cmdHelp = row.cmdHelp;
}

void frmExpertOptions::captionOf(QLabel *caption, QAbstractButton *button)
{
    // The label is the key, since eventFilter receives the watched object and has to find the
    // button from it. Both steps are needed: without the filter no click arrives, and without the
    // entry it is passed over.
    m_captionButtons.insert(caption, button);
    caption->installEventFilter(this);
}

// Objects without an entry in m_captionButtons yield a null button and are left alone. The event
// is not consumed: it goes on to the base class after the button has been clicked. A disabled
// button ignores its caption too, which matters while an update runs.
bool frmExpertOptions::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the caption is a click on its button, as on a button's own text.
    if (event->type() == QEvent::MouseButtonRelease)
        if (QAbstractButton *button = m_captionButtons.value(watched); button && button->isEnabled())
            button->click();
    return QDialog::eventFilter(watched, event);
}

void frmExpertOptions::Form_Load()
{
    m_labUpdatePath->hide();
    m_labUpdateProgress->hide();
    // Checking one button unchecks the other of its group, so setting the one that matches the
    // switch is enough.
    m_optProgramMode->button(ProgramSettings::expertExternalProcessMode ? 1 : 0)->setChecked(true);
    m_optDataForwarding->button(ProgramSettings::expertNoDataForwarding ? 1 : 0)->setChecked(true);
    m_chkDisableHotplug->setChecked(ProgramSettings::expertDisableComHotplug);
    m_chkUnderstand->setChecked(false);
    // The box is still unticked when the dialog is built, so setChecked(false) emits no toggled
    // signal and the button must be disabled explicitly.
    m_cmdFirmwareUpdate->setEnabled(false);
    // The first tab became current before the signal was connected, so the page state is set here
    // by hand.
    selectTab(m_tbsOptions->currentIndex());
}

void frmExpertOptions::selectTab(int tab)
{
    // The hidden page is disabled as well as hidden. cmdFirmwareUpdate_Click relies on this: it
    // does not list the controls of the Performance page, as they are already disabled when its
    // button can be pressed.
    for (int index = 0; index < m_picOptions.size(); ++index)
        m_picOptions[index]->setEnabled(index == tab);
    m_pages->setCurrentIndex(tab);
}

// Locks the dialog, runs the tool and unlocks the dialog again, all within one click. The path is
// fetched once, so the text shown is the path that is run.
void frmExpertOptions::cmdFirmwareUpdate_Click()
{
    const QString tool = FirmwareUpdate::toolPath();
    m_cmdFirmwareUpdate->setEnabled(false);
    m_labUpdatePath->setText(tool);
    m_labUpdatePath->show();
    m_labUpdateProgress->show();
    // The window is painted and moved while the tool runs, but takes no input.
    m_updating = true;
    // The update button is left out because it is already disabled and must stay so after the run,
    // when everything in this list is enabled again.
    const QList<QWidget *> inputs { m_tbsOptions, m_chkDisableHotplug, m_chkUnderstand, m_cmdOK, m_cmdCancel,
        m_cmdHelp };
    for (QWidget *input : inputs)
        input->setEnabled(false);
    // This call returns when the update is over, and the lines after it undo the lock. Events can
    // be handled in the meantime, which is why m_updating is set before it and cleared after it.
    FirmwareUpdate::updateFirmware(tool, m_clock);
    for (QWidget *input : inputs)
        input->setEnabled(true);
    m_updating = false;
    m_labUpdatePath->hide();
    m_labUpdateProgress->hide();
    // Unticking sends toggled(false), which keeps the update button disabled. A second update
    // therefore needs a fresh confirmation.
    m_chkUnderstand->setChecked(false);
}

void frmExpertOptions::cmdOK_Click()
{
    // The question depends on the current choice and not on a change, so it appears again on OK
    // when the external mode was already on at opening.
    if (m_optProgramMode->checkedId() == 1) {
        MessageBoxRequest question;
        question.text
            = QStringLiteral("You have choosen Expert Options: High Priority Mode. \r\n"
                             "This can influence other applications and basic Windows operations, or "
                             "even freeze / block your computer completely. \r\n"
                             "Are you sure you want use this settings?");
        question.buttons = MsgBoxButtons::okCancel;
        question.icon = MsgBoxIcon::exclamation;
        question.defaultButton = 1;
        question.title = QStringLiteral("Expert Options");
        question.helpTopic = helpTopic;
        // Any answer but OK leaves the dialog open with no switch written. OK can be pressed from
        // the Devices tab, so the Performance tab is selected first: its page must be enabled and
        // visible before the option button can take the focus.
        if (MessageBoxService::current().show(question) != MsgBoxResult::ok) {
            m_tbsOptions->setCurrentIndex(performanceTab);
            m_optProgramMode->button(1)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // This is the one place where the dialog writes the switches, so leaving it in any other way
    // changes nothing. They are set before saveUserSettings runs and before accept() ends exec().
    ProgramSettings::expertExternalProcessMode = m_optProgramMode->checkedId() == 1;
    ProgramSettings::expertNoDataForwarding = m_optDataForwarding->checkedId() == 1;
    ProgramSettings::expertDisableComHotplug = m_chkDisableHotplug->isChecked();
    ProgramSettings::saveUserSettings(false);
    accept();
}

void frmExpertOptions::cmdHelp_Click()
{
    MdMain::current().showHelp(MdMain::helpContext, helpTopic);
}

// Cancel is disabled during an update, but Escape still calls reject(), so the flag has to be
// tested here too.
void frmExpertOptions::reject()
{
    if (!m_updating)
        QDialog::reject();
}

// The close button of the title bar arrives here. Ignoring the event keeps the window open, so the
// stack object in showExpertOptions outlives the running update.
void frmExpertOptions::closeEvent(QCloseEvent *event)
{
    if (m_updating)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
