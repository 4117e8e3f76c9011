/*
 * Ties the widgets of a three-tab settings dialog to a ProjectSettingsModel, which holds the
 * values and decides what is valid, shown and enabled. User actions, field checks and the port
 * timer pass through run(): it copies the widgets into the model's controls, performs one model
 * operation and shows the controls again. The widgets are therefore a view that may be rewritten
 * after any operation. The constructor must build the pages and buttons before it connects signals
 * and registers field checks, because those steps use the widget pointers. OK closes the dialog
 * when the model reports the settings as applied; otherwise the focus moves to the field it names.
 */
#include "project/frmProjectSettings.h"

#include "comm/MdMain.h"
#include "platform/HelpTopics.h"
#include "platform/ProgramInfo.h"
#include "platform/widgets/DialogButtonRow.h"
#include "platform/widgets/FieldValidator.h"
#include "platform/widgets/NamedControls.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/WrappingButton.h"
#include "project/settings/CommSettingsRecord.h"
#include "sequence/ShellFunctions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <type_traits>

namespace {

using Model = ProjectSettingsModel;

// Smallest client size in twips (1/1440 inch), so at 96 dpi a width of 6240 is 416 pixels. The
// constructor enlarges it when the layout needs more room.
constexpr int clientWidthTwips = 6240;
constexpr int clientHeightTwips = 6225;
// In monitoring mode the channel 2 box stands in the same grid row, so the channel 1 box, which
// spans both columns, has to be narrower.
constexpr int channel1WidthMonitoring = 2775;
constexpr int channel1WidthSendReceive = 4235;
// Indexed by the zero-based tab number in cmdHelp_Click(), so the order must match the tabs added
// in the constructor.
constexpr int32_t helpTopics[Model::tabCount] = { HelpTopics::projectSettingsCommunication,
    HelpTopics::projectSettingsFlowControl, HelpTopics::projectSettingsFilterAlias };

QLabel *label(const QString &text, const QString &name, QWidget *parent, bool wrap = false)
{
    auto *result = named(new QLabel(text, parent), name);
    result->setWordWrap(wrap);
    return result;
}

// A combo box whose text can also be typed: nothing typed is added to the list, and nothing
// typed is completed from it ("com" must not become the first listed port).
QComboBox *editableCombo(const QString &name, QWidget *parent)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    return combo;
}

QComboBox *listCombo(const QString &name, const QStringList &entries, QWidget *parent)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->addItems(entries);
    return combo;
}

// Writing the same text again would move the cursor to the end while the user types, so equal text
// is left alone.
void setEditText(QComboBox *combo, const QString &text)
{
    if (combo->currentText() != text)
        combo->setEditText(text);
}

// Shows the entry equal to text as selected, or no entry and the text.
void showText(QComboBox *combo, const QString &text)
{
    // findText() gives -1 for text that is not in the list. Selecting -1 empties the edit field,
    // which is why the text is written after the index and not before it.
    const int index = combo->findText(text, Qt::MatchExactly);
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
    setEditText(combo, text);
}

// New entries without losing what the user is typing.
void showEntries(QComboBox *combo, const QStringList &entries)
{
    QStringList current;
    for (int i = 0; i < combo->count(); ++i)
        current.append(combo->itemText(i));
    // The port timer comes through here on its ticks; an unchanged list keeps its selection and is
    // not rebuilt.
    if (current == entries)
        return;
    // clear() also empties the edit field, so the typed text and the cursor position are saved
    // first and put back at the end.
    const QString text = combo->currentText();
    const int cursor = combo->lineEdit() ? combo->lineEdit()->cursorPosition() : 0;
    combo->clear();
    combo->addItems(entries);
    // Filling an empty combo box selects its first entry. Without this reset, a half-typed "COM1"
    // could stand over a selected entry that the user never chose.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    if (combo->lineEdit())
        combo->lineEdit()->setCursorPosition(cursor);
}

// Checks the button with this id by program, which does not emit idClicked, so showing the
// controls does not start another model operation.
void check(QButtonGroup *group, int id)
{
    if (QAbstractButton *button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    // No option for the value: none is selected.
    if (QAbstractButton *checked = group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one call. A flow control value of 4, for instance, has no button: the group ends
        // with none checked and checkedId() returns -1.
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

} // namespace

// Reading comes first because showControls() writes the model's values back over the widgets: an
// entry not yet read would be lost. The definition has to stand before its first use in this file,
// since the return type is deduced from the body.
template <typename Operation> auto frmProjectSettings::run(Operation operation)
{
    readControls();
    // A void result cannot be stored in a variable, so operations without a result need their own
    // branch. In the other branch the result is held back until the widgets show the new state, so
    // the caller can rely on what is visible and enabled.
    if constexpr (std::is_void_v<decltype(operation())>) {
        operation();
        showControls();
    } else {
        const auto result = operation();
        showControls();
        return result;
    }
}

frmProjectSettings::frmProjectSettings(QWidget *owner, ProjectSettingsPortLists::Sources sources)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_model(std::move(sources))
{
    setObjectName(QStringLiteral("frmProjectSettings"));
    setWindowTitle(QStringLiteral("Project Settings"));

    auto *layout = new QVBoxLayout(this);
    m_tbsOptions = named(new QTabBar(this), QStringLiteral("tbsOptions"));
    m_tbsOptions->setFocusPolicy(Qt::StrongFocus);
    m_tbsOptions->setExpanding(false);
    for (const char *tab : { "Communication", "Flow Control", "Comm. Filter / Alias" })
        m_tbsOptions->addTab(QLatin1String(tab));
    layout->addWidget(m_tbsOptions);
    m_pages = new QStackedWidget(this);
    // The page index equals the tab index; showControlStates() uses the same number for the stack
    // and for m_picOptions.
    for (int index = 0; index < Model::tabCount; ++index) {
        auto *page = named(new QWidget(m_pages), QStringLiteral("picOptions_%1").arg(index));
        m_picOptions.append(page);
        m_pages->addWidget(page);
    }
    buildCommunicationPage(m_picOptions[0]);
    buildFlowControlPage(m_picOptions[1]);
    buildFilterAliasPage(m_picOptions[2]);
    layout->addWidget(m_pages, 1);
    buildButtons(layout);

    m_timerPortList = named(new QTimer(this), QStringLiteral("TimerPortList"));
    m_timerPortList->setInterval(Model::portListInterval);
    // Both calls dereference widgets made by the build functions, the buttons and the timer above,
    // so they cannot move further up.
    connectControls();
    addFieldChecks();
    // The model can call this in the middle of an operation, when run() has not yet shown the
    // outcome. It is set before load() so that it is already in place for the first operation.
    m_model.beforeMessage = [this] { showControls(); };

    run([this] { m_model.load(); });
    // Measured after the load, because hidden widgets do not count in the size hint and the load
    // decides which ones are hidden. The larger value wins for width and height separately, and
    // the size then stays fixed when hints appear or vanish.
    setFixedSize(QSize(twipsToPixels(clientWidthTwips, *this), twipsToPixels(clientHeightTwips, *this))
                     .expandedTo(sizeHint()));
    m_timerPortList->start();
}

frmProjectSettings::~frmProjectSettings() = default;

// Returns true only after cmdOK_Click() has accepted the dialog, that is, after the model reported
// the settings as applied. Cancel and closing the window give false.
bool frmProjectSettings::showProjectSettings(QWidget *owner, int tab)
{
    frmProjectSettings dialog(owner);
    dialog.openOnTab(tab);
    return dialog.exec() == QDialog::Accepted;
}

// The number is 1-based, so 2 selects index 1. For 1 or a number out of range the tab chosen by
// the load stays. The change emits currentChanged and so reaches the model like a click.
void frmProjectSettings::openOnTab(int tab)
{
    if (tab > 1 && tab <= Model::tabCount)
        m_tbsOptions->setCurrentIndex(tab - 1);
}

void frmProjectSettings::buildCommunicationPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *mode
        = named(new QGroupBox(QStringLiteral("Communication Mode"), page), QStringLiteral("FrameCommMode"));
    auto *modeLayout = new QGridLayout(mode);
    // The button ids, 0 for Send/Receive and 1 for Monitoring, are the values that go into
    // controls.commType.
    m_optionType = new QButtonGroup(this);
    modeLayout->addWidget(namedOption(m_optionType, QStringLiteral("PicOp0OptionType"), 0,
                              QStringLiteral("Send/Receive"), mode),
        0, 0);
    modeLayout->addWidget(namedOption(m_optionType, QStringLiteral("PicOp0OptionType"), 1,
                              QStringLiteral("Monitoring (receive only)"), mode),
        0, 1);
    m_lblSelectPortA = label(
        QStringLiteral("Send/Receive on Comm. Channel "), QStringLiteral("PicOp0lblSelectPortA"), mode);
    m_lblSelectPortAIntercept
        = label(QStringLiteral("Receive Channel 1 "), QStringLiteral("PicOp0lblSelectPortA_Intercept"), mode);
    m_lblSelectPortB
        = label(QStringLiteral("Receive Channel 2"), QStringLiteral("PicOp0lblSelectPortB"), mode);
    // This caption shares row 1 with the two monitoring captions. They would overlap if shown
    // together, so showControlStates() shows either this one or the other two.
    modeLayout->addWidget(m_lblSelectPortA, 1, 0, 1, 2);
    modeLayout->addWidget(m_lblSelectPortAIntercept, 1, 0);
    modeLayout->addWidget(m_lblSelectPortB, 1, 1);
    m_comboChannel1 = editableCombo(QStringLiteral("comboChannel1"), mode);
    m_comboChannel2 = editableCombo(QStringLiteral("comboChannel2"), mode);
    modeLayout->addWidget(m_comboChannel1, 2, 0, 1, 2, Qt::AlignLeft);
    modeLayout->addWidget(m_comboChannel2, 2, 1);
    m_labCommChnlHelp[0]
        = label(QStringLiteral("Choose a COM port from the list of available devices, or type a COM "
                               "port from COM1 to COM256."),
            QStringLiteral("labCommChnlHelp_0"), mode, true);
    m_labCommChnlHelp[1]
        = label(QStringLiteral("Choose a COM port (e.g. COM3) or a USB Monitoring Tap (e.g. TAP0). "
                               "See the Online Help (F1) for details."),
            QStringLiteral("labCommChnlHelp_1"), mode, true);
    // Both help texts occupy the same cells; the communication mode decides which one is visible.
    modeLayout->addWidget(m_labCommChnlHelp[0], 3, 0, 1, 2);
    modeLayout->addWidget(m_labCommChnlHelp[1], 3, 0, 1, 2);
    layout->addWidget(mode);

    m_frameComPortSettings = named(
        new QGroupBox(QStringLiteral("COM Port Settings"), page), QStringLiteral("FrameCOMPortSettings"));
    auto *grid = new QGridLayout(m_frameComPortSettings);
    QWidget *frame = m_frameComPortSettings;
    m_labCommSpeed = label(QStringLiteral("Baud Rate"), QStringLiteral("labCommSpeed"), frame);
    m_comboCommSpeed = editableCombo(QStringLiteral("comboCommSpeed"), frame);
    m_comboCommSpeed->addItems(Model::baudRateEntries());
    grid->addWidget(m_labCommSpeed, 0, 0);
    grid->addWidget(m_comboCommSpeed, 0, 1);
    m_parityCombo = listCombo(QStringLiteral("PicOp0ParityCombo"), Model::parityEntries(), frame);
    m_parErrCombo = editableCombo(QStringLiteral("PicOp0ParErrCombo"), frame);
    m_parErrCombo->addItems(Model::parityErrorCharEntries());
    m_dataBitsCombo = listCombo(QStringLiteral("PicOp0DataBitsCombo"), Model::dataBitsEntries(), frame);
    m_stopBitsCombo = listCombo(QStringLiteral("PicOp0StopBitsCombo"), Model::stopBitsEntries(), frame);
    const std::pair<QWidget *, QWidget *> rows[] = {
        { label(QStringLiteral("Parity"), QStringLiteral("labParity"), frame), m_parityCombo },
        { label(QStringLiteral("Parity Error Char."), QStringLiteral("ParParityErrorChar"), frame),
            m_parErrCombo },
        { label(QStringLiteral("Data Bits"), QStringLiteral("labDataBits"), frame), m_dataBitsCombo },
        { label(QStringLiteral("Stop Bits"), QStringLiteral("labStopBits"), frame), m_stopBitsCombo },
    };
    // Row 0 holds the baud rate. The four pairs take rows 1 to 4, the signal level row 5 and the
    // hints rows 6 to 9, because the counter runs on through the code below.
    int row = 1;
    for (const auto &[caption, field] : rows) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row++, 1);
        // Captions and fields are collected together so that showControlStates() can hide or
        // disable whole rows. The baud rate and the signal level are left out because they follow
        // other flags.
        m_lineParameterRows << caption << field;
    }
    m_labWendelSigLevel
        = label(QStringLiteral("Tap Lumo Sign.Level"), QStringLiteral("labWendelSigLevel"), frame);
    m_comboWendelSigLevel
        = listCombo(QStringLiteral("comboWendelSigLevel"), Model::signalLevelEntries(), frame);
    grid->addWidget(m_labWendelSigLevel, row, 0);
    grid->addWidget(m_comboWendelSigLevel, row++, 1);
    m_labNoBaudRate
        = label(QStringLiteral("No RS232/RS485/RS422 line properties (Baud Rate, Parity, Data Bits, Stop "
                               "Bits, ..) are set when opening this COM port."),
            QStringLiteral("labNoBaudRate"), frame, true);
    m_labNoBaudRate2
        = label(QStringLiteral("Use this for virtual COM ports, e.g. USB or Bluetooth devices that do not "
                               "accept / support the classic RS232 properties."),
            QStringLiteral("labNoBaudRate2"), frame, true);
    m_labNoBaudRateTap
        = label(QStringLiteral("For a TAP port you always need to specify COM Settings  (baud rate, "
                               "...). Please correct."),
            QStringLiteral("labNoBaudRateTap"), frame, true);
    m_labNoBaudRateKestroScan = label(
        QStringLiteral("Tap Kestro/Lumo scan mode to determine baud rate / parity / data bit settings"),
        QStringLiteral("labNoBaudRateKestroScan"), frame, true);
    for (QLabel *hint : { m_labNoBaudRate, m_labNoBaudRate2, m_labNoBaudRateTap, m_labNoBaudRateKestroScan })
        grid->addWidget(hint, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(m_frameComPortSettings);
    layout->addStretch(1);

    auto *scripting = new QHBoxLayout;
    auto *webScripting2
        = linkLabel(QStringLiteral("Use Tessaline Scripting"), QStringLiteral("labWebScripting2"), page);
    connect(webScripting2, &QLabel::linkActivated, this,
        [] { Common_Function::shellOpen(QString::fromUtf8(ProgramInfo::upgradeWebAddress)); });
    scripting->addWidget(webScripting2);
    scripting->addWidget(
        label(QStringLiteral("for TCP, UDP, USB HID, Bluetooth HID"), QStringLiteral("labTcpUdp"), page));
    scripting->addStretch(1);
    layout->addLayout(scripting);
}

void frmProjectSettings::buildFlowControlPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    m_frameFlowControl = named(
        new QGroupBox(QStringLiteral("Flow Control Support"), page), QStringLiteral("FrameFlowControl"));
    auto *options = new QVBoxLayout(m_frameFlowControl);
    // The ids are stored unchanged in controls.flowControl and are not consecutive: 0 to 3, then
    // 6. focusField() also looks up the RS485 option by its id 6, so renumbering affects both
    // places.
    m_optFlowControl = new QButtonGroup(this);
    const std::pair<int, const char *> flowOptions[] = {
        { 0, "Off" },
        { 1,
            "Manual  -  RTS / DTR can be set or reset manually. CTS / DSR lines are displayed, but not used "
            "for synchronization." },
        { 2, "Hardware Handshaking - RTS/CTS" },
        { 3, "Software Handshaking -  XON/XOFF" },
        { 6, "RS485 Transceiver Control - Set RTS high while sending" },
    };
    // The long caption wraps, so the dialog keeps its width.
    for (const auto &[index, text] : flowOptions)
        options->addWidget(namedOption<WrappingRadioButton>(m_optFlowControl,
            QStringLiteral("optFlowControl"), index, QLatin1String(text), m_frameFlowControl));
    layout->addWidget(m_frameFlowControl);
    m_labFlowWarning
        = label(QStringLiteral("Warning: The \"RS485 Transceiver Control\" option is an advanced setting "
                               "for RS485 converters/interfaces that require the RTS signal. It is not "
                               "supported by many USB-to-Serial devices or Virtual COM drivers!"),
            QStringLiteral("labFlowWarning"), page, true);
    m_labFlowControlUnavailable1
        = label(QStringLiteral("Flow control support is only available for serial COM ports "
                               "and communication mode Send/Receive. Click here to"),
            QStringLiteral("labFlowControlUnavailable1"), page, true);
    m_labNoBaudRate3 = label(QStringLiteral("No Flow Control options selectable when RS232/RS485/RS422 line "
                                            "properties are disabled. Click here to"),
        QStringLiteral("labNoBaudRate3"), page, true);
    // The link text completes the sentence of the hint above it, which ends in "Click here to", so
    // the order of the labels in the layout matters.
    m_labChangeCommMode = linkLabel(
        QStringLiteral("change communication settings"), QStringLiteral("labChangeCommMode"), page);
    for (QLabel *hint :
        { m_labFlowWarning, m_labFlowControlUnavailable1, m_labNoBaudRate3, m_labChangeCommMode })
        layout->addWidget(hint);
    layout->addStretch(1);
}

void frmProjectSettings::buildFilterAliasPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *filter = named(
        new QGroupBox(QStringLiteral("Contents Filter"), page), QStringLiteral("FrameContentsFilter"));
    auto *filterLayout = new QVBoxLayout(filter);
    m_optContentFilter = new QButtonGroup(this);
    const char *const filters[] = { "Show all original communication data (channel 1 and channel 2)",
        "Show channel 1 or [TX] data only", "Show channel 2 or [RX] data only",
        "Hide all communication data, show comments only" };
    // The position in the array becomes the button id and thus the value of
    // controls.contentFilter; reordering the captions would change the meaning of the stored
    // number.
    for (int index = 0; index < 4; ++index)
        filterLayout->addWidget(namedOption(m_optContentFilter, QStringLiteral("optContentFilter"), index,
            QLatin1String(filters[index]), filter));
    layout->addWidget(filter);

    auto *alias
        = named(new QGroupBox(QStringLiteral("Channel Alias"), page), QStringLiteral("FrameChannelAlias"));
    auto *grid = new QGridLayout(alias);
    grid->addWidget(
        label(QStringLiteral("Alternative labels for the two communication channels / data directions."),
            QStringLiteral("labAliasHint"), alias, true),
        0, 0, 1, 3);
    grid->addWidget(
        label(QStringLiteral("Original channel name"), QStringLiteral("labOriginalName"), alias), 1, 1);
    grid->addWidget(
        label(QStringLiteral("Use this alias instead"), QStringLiteral("labAliasColumn"), alias), 1, 2);
    // Makes a box that only displays a channel's original name: it cannot be edited or focused and
    // takes the window colour as its background. The text is set in showControlStates().
    const auto defaultBox = [alias](const QString &name) {
        auto *box = named(new QLineEdit(alias), name);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        QPalette grey = box->palette();
        grey.setColor(QPalette::Base, grey.color(QPalette::Window));
        box->setPalette(grey);
        return box;
    };
    m_txtDefault1 = defaultBox(QStringLiteral("txtDefault1"));
    m_txtDefault2 = defaultBox(QStringLiteral("txtDefault2"));
    m_txtAlias1 = named(new QLineEdit(alias), QStringLiteral("txtAlias1"));
    m_txtAlias2 = named(new QLineEdit(alias), QStringLiteral("txtAlias2"));
    // The limit comes from the settings record, so the user cannot type an alias longer than the
    // record's maximum.
    for (QLineEdit *box : { m_txtAlias1, m_txtAlias2 })
        box->setMaxLength(CommSettingsRecord::maxAliasLength);
    grid->addWidget(label(QStringLiteral("Channel 1"), QStringLiteral("labChannel1"), alias), 2, 0);
    grid->addWidget(m_txtDefault1, 2, 1);
    grid->addWidget(m_txtAlias1, 2, 2);
    grid->addWidget(label(QStringLiteral("Channel 2"), QStringLiteral("labChannel2"), alias), 3, 0);
    grid->addWidget(m_txtDefault2, 3, 1);
    grid->addWidget(m_txtAlias2, 3, 2);
    layout->addWidget(alias);
    layout->addStretch(1);

    auto *scripting = new QHBoxLayout;
    auto *webScripting
        = linkLabel(QStringLiteral("Use Tessaline Scripting"), QStringLiteral("labWebScripting"), page);
    connect(webScripting, &QLabel::linkActivated, this,
        [] { Common_Function::shellOpen(QString::fromUtf8(ProgramInfo::upgradeWebAddress)); });
    scripting->addWidget(webScripting);
    scripting->addWidget(
        label(QStringLiteral("for advanced contents processing"), QStringLiteral("labMoreScripting"), page));
    scripting->addStretch(1);
    layout->addLayout(scripting);
}

void frmProjectSettings::buildButtons(QBoxLayout *layout)
{
    const DialogButtonRow row = addDialogButtonRow(this, layout);
    m_cmdOK = row.cmdOK;
    m_cmdCancel = row.cmdCancel;
    m_cmdHelp = row.cmdHelp;
}

void frmProjectSettings::connectControls()
{
    // Unlike idClicked and activated below, currentChanged is also emitted when the program
    // changes the tab. The tab bar already has the new index by then, so readControls() has stored
    // it in controls.tab before selectTab() runs.
    connect(m_tbsOptions, &QTabBar::currentChanged, this,
        [this](int tab) { run([&] { m_model.selectTab(tab); }); });
    connect(m_optionType, &QButtonGroup::idClicked, this,
        [this](int mode) { run([&] { m_model.selectMode(mode); }); });
    connect(m_comboChannel1, &QComboBox::activated, this, [this] { run([&] { m_model.channelPicked(1); }); });
    connect(m_comboChannel2, &QComboBox::activated, this, [this] { run([&] { m_model.channelPicked(2); }); });
    connect(
        m_comboCommSpeed, &QComboBox::activated, this, [this] { run([&] { m_model.commSpeedPicked(); }); });
    // Only the tab bar is moved; its currentChanged signal then brings the model and the visible
    // page along.
    connect(m_labChangeCommMode, &QLabel::linkActivated, this,
        [this] { m_tbsOptions->setCurrentIndex(Model::communicationTab); });
    connect(m_timerPortList, &QTimer::timeout, this, &frmProjectSettings::TimerPortList_Timer);
    // finished is emitted for OK, Cancel and closing alike, so no tick refreshes the lists of a
    // closed dialog.
    connect(this, &QDialog::finished, m_timerPortList, &QTimer::stop);
    connect(m_cmdOK, &QAbstractButton::clicked, this, &frmProjectSettings::cmdOK_Click);
    connect(m_cmdCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_cmdHelp, &QAbstractButton::clicked, this, &frmProjectSettings::cmdHelp_Click);
    // Builds the handler for a shortcut. The returned lambda outlives this call and therefore
    // copies the direction; the reference capture inside is fine because run() calls its operation
    // at once.
    const auto nextTab = [this](bool backwards) {
        return [this, backwards] { run([&] { m_model.selectNextTab(backwards); }); };
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
        nextTab(false));
    // Shift+Tab can arrive as Backtab or as Tab with Shift, so both forms are registered for going
    // backwards.
    for (const QKeySequence &keys : { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab) })
        connect(new QShortcut(keys, this), &QShortcut::activated, this, nextTab(true));
    // Enter in the parity-error field checks it without closing the dialog.
    m_parErrCombo->installEventFilter(this);
    // The combo box and its inner line edit receive events separately, so each needs the filter.
    m_parErrCombo->lineEdit()->installEventFilter(this);
}

// Registers what is run for each field that accepts typed text. The checks go through run(), so
// the model judges the current entry and any text it changes is shown at once.
void frmProjectSettings::addFieldChecks()
{
    m_validator = new FieldValidator(this);
    m_validator->addField(
        m_comboChannel1, [this] { return run([&] { return m_model.checkChannelField(1); }); });
    m_validator->addField(
        m_comboChannel2, [this] { return run([&] { return m_model.checkChannelField(2); }); });
    m_validator->addField(m_comboCommSpeed, [this] { return run([&] { return m_model.checkCommSpeed(); }); });
    m_validator->addField(
        m_parErrCombo, [this] { return run([&] { return m_model.checkParityErrorChar(); }); });
    // Leaving an alias field has nothing to reject: the model is told about it and the check
    // reports success. The same holds for the second alias.
    m_validator->addField(m_txtAlias1, [this] {
        return run([&] {
            m_model.aliasLeft(1);
            return true;
        });
    });
    m_validator->addField(m_txtAlias2, [this] {
        return run([&] {
            m_model.aliasLeft(2);
            return true;
        });
    });
    // Cancel ends in reject(), which does not use the entries, so they need not be valid on the
    // way there.
    m_validator->addBypass(m_cmdCancel);
}

// Installed on the parity-error combo box and its line edit alone, so the watched object need not
// be examined. Other keys and events go on to the base class.
bool frmProjectSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The lambda returns nothing, so the verdict is dropped here. Returning true
            // afterwards swallows the key, which would otherwise reach the dialog and press its
            // default button.
            run([&] { m_model.checkParityErrorChar(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmProjectSettings::readControls()
{
    Model::Controls &c = m_model.controls;
    // With no mode button checked the id is -1, and the model keeps its previous mode. Flow
    // control and content filter below do take over the -1.
    if (m_optionType->checkedId() >= 0)
        c.commType = m_optionType->checkedId();
    // currentText() is the content of the edit field, so a port typed by hand counts even when the
    // list has no such entry.
    c.channel1 = m_comboChannel1->currentText();
    c.channel2 = m_comboChannel2->currentText();
    c.commSpeed = m_comboCommSpeed->currentText();
    c.parity = m_parityCombo->currentIndex();
    c.parityErrorChar = m_parErrCombo->currentText();
    c.dataBits = m_dataBitsCombo->currentIndex();
    c.stopBits = m_stopBitsCombo->currentIndex();
    c.signalLevel = m_comboWendelSigLevel->currentIndex();
    c.flowControl = m_optFlowControl->checkedId();
    c.contentFilter = m_optContentFilter->checkedId();
    c.alias1 = m_txtAlias1->text();
    c.alias2 = m_txtAlias2->text();
    c.tab = m_tbsOptions->currentIndex();
}

void frmProjectSettings::showControls()
{
    const Model::Controls &c = m_model.controls;
    // Moving the tab bar would emit currentChanged and call run() again from within run(). As the
    // signal is blocked, showControlStates() has to switch the page itself.
    const QSignalBlocker blockTabs(m_tbsOptions);
    m_tbsOptions->setCurrentIndex(c.tab);
    check(m_optionType, c.commType);
    showLists();
    showText(m_comboCommSpeed, c.commSpeed);
    m_parityCombo->setCurrentIndex(c.parity);
    showText(m_parErrCombo, c.parityErrorChar);
    m_dataBitsCombo->setCurrentIndex(c.dataBits);
    m_stopBitsCombo->setCurrentIndex(c.stopBits);
    m_comboWendelSigLevel->setCurrentIndex(c.signalLevel);
    check(m_optFlowControl, c.flowControl);
    check(m_optContentFilter, c.contentFilter);
    // setText() moves the cursor to the end, so an unchanged alias is not written again.
    if (m_txtAlias1->text() != c.alias1)
        m_txtAlias1->setText(c.alias1);
    if (m_txtAlias2->text() != c.alias2)
        m_txtAlias2->setText(c.alias2);
    showControlStates();
}

void frmProjectSettings::showLists()
{
    const Model::Controls &c = m_model.controls;
    // The lists go first: rebuilding one keeps the old text, and the model's text then replaces it
    // if it differs. The selected index is not restored, since readControls() takes the channels
    // from the text alone.
    showEntries(m_comboChannel1, c.channel1List);
    showEntries(m_comboChannel2, c.channel2List);
    setEditText(m_comboChannel1, c.channel1);
    setEditText(m_comboChannel2, c.channel2);
}

// Derives visibility and enabling from the model's flags, mode and current tab, never from earlier
// widget states, so it can be called after any operation.
void frmProjectSettings::showControlStates()
{
    const Model::Flags &f = m_model.flags();
    const bool monitoring = m_model.monitoring();
    // Fields on the other pages count as disabled too, so focusField() passes over them unless the
    // model has switched the tab first.
    for (int index = 0; index < m_picOptions.size(); ++index)
        m_picOptions[index]->setEnabled(index == m_model.controls.tab);
    m_pages->setCurrentIndex(m_model.controls.tab);

    m_lblSelectPortB->setVisible(monitoring);
    m_comboChannel2->setVisible(monitoring);
    m_lblSelectPortAIntercept->setVisible(monitoring);
    m_lblSelectPortA->setVisible(!monitoring);
    m_comboChannel1->setFixedWidth(
        twipsToPixels(monitoring ? channel1WidthMonitoring : channel1WidthSendReceive, *this));
    m_labCommChnlHelp[0]->setVisible(!monitoring);
    m_labCommChnlHelp[1]->setVisible(monitoring);

    m_frameComPortSettings->setVisible(f.comPortSettingsApplicable);
    // Without a baud rate, the general hints appear when neither flag is set; wtpInvolved brings
    // the scan hint instead and tapInvolved the request to correct the settings.
    m_labNoBaudRate->setVisible(f.baudIsNone && !f.wtpInvolved && !f.tapInvolved);
    // isVisibleTo() ignores whether the frame itself is on screen. isVisible() would be false
    // during the load, before the dialog is shown, and would hide the second hint.
    m_labNoBaudRate2->setVisible(m_labNoBaudRate->isVisibleTo(m_frameComPortSettings));
    m_labNoBaudRateKestroScan->setVisible(f.wtpInvolved && f.baudIsNone);
    m_labNoBaudRateTap->setVisible(f.baudIsNone && f.tapInvolved);
    // Without a baud rate these rows vanish; with one they stay visible but may be greyed.
    for (QWidget *row : m_lineParameterRows) {
        row->setVisible(!f.baudIsNone);
        row->setEnabled(f.linePropertiesEnabled);
    }
    // The baud rate does not depend on baudIsNone, so the user can pick a rate again after
    // choosing none.
    m_labCommSpeed->setEnabled(f.comPortSettingsApplicable);
    m_comboCommSpeed->setEnabled(f.comPortSettingsApplicable);
    m_labWendelSigLevel->setVisible(f.wtpInvolved);
    m_comboWendelSigLevel->setVisible(f.wtpInvolved);

    m_frameFlowControl->setEnabled(f.flowControlEnabled);
    for (QAbstractButton *button : m_optFlowControl->buttons())
        button->setEnabled(f.flowControlEnabled);
    m_labFlowWarning->setVisible(f.flowControlEnabled);
    // The two explanations differ in baudIsNone and so never appear together.
    m_labNoBaudRate3->setVisible(!monitoring && f.baudIsNone);
    m_labFlowControlUnavailable1->setVisible(!f.flowControlEnabled && !f.baudIsNone);
    m_labChangeCommMode->setVisible(!f.flowControlEnabled);

    // Monitoring names the channels after their ports, such as COM3 and COM4; Send/Receive names
    // the data directions.
    m_txtDefault1->setText(monitoring ? m_model.controls.channel1 : QStringLiteral("TX"));
    m_txtDefault2->setText(monitoring ? m_model.controls.channel2 : QStringLiteral("RX"));
}

void frmProjectSettings::cmdOK_Click()
{
    // Pressing Enter can trigger OK while the focus is still in a field, so that field may not
    // have been checked yet. A failed check leaves the dialog open and the model's ok() uncalled.
    if (!m_validator->recheckLastField())
        return;
    const Model::OkResult result = run([this] { return m_model.ok(); });
    if (result.applied) {
        accept();
        return;
    }
    // run() has already shown the new state, including a possible change of tab, so focusField()
    // judges visibility correctly.
    focusField(result.focus);
}

void frmProjectSettings::focusField(ProjectSettingsModel::Focus focus)
{
    QWidget *target = nullptr;
    switch (focus) {
    case Model::Focus::channel1:
        target = m_comboChannel1;
        break;
    case Model::Focus::channel2:
        target = m_comboChannel2;
        break;
    case Model::Focus::commSpeed:
        target = m_comboCommSpeed;
        break;
    case Model::Focus::parityErrorChar:
        target = m_parErrCombo;
        break;
    case Model::Focus::flowControlRs485:
        target = m_optFlowControl->button(6);
        break;
    case Model::Focus::none:
        break;
    }
    // The target stays null for Focus::none. A hidden or disabled field cannot take the focus, so
    // the focus then stays where it is. The move goes through the validator because it is what
    // watches the fields being left.
    if (target != nullptr && target->isVisibleTo(this) && target->isEnabled())
        m_validator->moveFocus(target);
}

void frmProjectSettings::cmdHelp_Click()
{
    // The model's tab number serves as the index and must lie between 0 and tabCount - 1; tab
    // changes reach it through run().
    MdMain::current().showHelp(MdMain::helpContext, helpTopics[m_model.controls.tab]);
}

void frmProjectSettings::TimerPortList_Timer()
{
    // An open list would jump under the user's pointer; the next tick catches up.
    if (QApplication::activePopupWidget() != nullptr)
        return;
    // run() reads the fields before the refresh, so text the user is still typing is in the model
    // when the lists are shown again and is not replaced by an older value.
    run([this] { m_model.refreshPortLists(); });
}
