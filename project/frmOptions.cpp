/*
 * Shows an OptionsModel in a four-page dialog and takes the user's changes back into it. Nearly
 * every action goes through run(), which copies the controls into m_model.controls, lets the model
 * work on them, and copies the result back to the widgets. The constructor must therefore build
 * all controls, load the model and show it once before the first action. The field checks, the
 * colour pickers and the OK button follow the same path; the event filter feeds in colour box
 * clicks and filters keys for the number fields and the shortcut grid.
 */
#include "project/frmOptions.h"

#include "comm/MdMain.h"
#include "display/BgrColor.h"
#include "platform/widgets/DialogButtonRow.h"
#include "platform/widgets/FieldValidator.h"
#include "platform/widgets/NamedControls.h"
#include "platform/widgets/NumericKeyFilter.h"
#include "platform/widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <type_traits>

namespace {

using Model = OptionsModel;

constexpr int clientWidthTwips = 6105;
constexpr int clientHeightTwips = 6345;

QLabel *label(const QString &text, QWidget *parent, const QString &name = QString())
{
    auto *result = new QLabel(text, parent);
    if (!name.isEmpty())
        result->setObjectName(name);
    // Wrapping is on for each label made here; captions that must stay on one line turn it off
    // afterwards.
    result->setWordWrap(true);
    return result;
}

QCheckBox *checkBox(const QString &text, const QString &name, QWidget *parent)
{
    return named(new QCheckBox(text, parent), name);
}

QGroupBox *frame(const QString &title, const QString &name, QWidget *parent)
{
    return named(new QGroupBox(title, parent), name);
}

void setChecked(QCheckBox *box, bool checked)
{
    if (box->isChecked() != checked)
        box->setChecked(checked);
}

// Setting the same text again would move the cursor to the end and clear the selection and undo
// history. showControls runs after every operation, so unchanged text is left alone.
void setText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

// Wraps a model operation between reading and showing the controls. The operation must make its
// changes inside this call, as readControls overwrites m_model.controls first. The return type is
// deduced, so this definition has to stay ahead of its callers.
template <typename Operation> auto frmOptions::run(Operation operation)
{
    readControls();
    // A void result cannot be stored in a variable, so such operations take their own branch. The
    // call inside decltype is not executed.
    if constexpr (std::is_void_v<decltype(operation())>) {
        operation();
        showControls();
    } else {
        // The result is held until the controls are refreshed, so a check that returns false has
        // already shown whatever the model changed.
        const auto result = operation();
        showControls();
        return result;
    }
}

frmOptions::frmOptions(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));

    auto *layout = new QVBoxLayout(this);
    m_tbsOptions = named(new QTabBar(this), QStringLiteral("tbsOptions"));
    m_tbsOptions->setFocusPolicy(Qt::StrongFocus);
    m_tbsOptions->setExpanding(false);
    // The order gives the tab index, which is also the page index and the value of controls.tab.
    // The first addTab emits currentChanged; connectControls comes later, so run() is not called
    // while most controls are still null.
    for (const char *tab :
        { "Display ", "Display Modes", "Date/Time Stamps", "Control Characters Shortcuts" })
        m_tbsOptions->addTab(QLatin1String(tab));
    layout->addWidget(m_tbsOptions);
    m_pages = new QStackedWidget(this);
    for (int index = 0; index < Model::tabCount; ++index) {
        auto *page = named(new QWidget(m_pages), QStringLiteral("picOptions_%1").arg(index));
        m_picOptions.append(page);
        m_pages->addWidget(page);
    }
    // All four pages must be built before connectControls and addFieldChecks, which use their
    // widgets.
    buildDisplayPage(m_picOptions[Model::displayTab]);
    buildDisplayModesPage(m_picOptions[Model::displayModesTab]);
    buildStampsPage(m_picOptions[Model::stampsTab]);
    buildShortcutsPage(m_picOptions[Model::shortcutsTab]);
    layout->addWidget(m_pages, 1);
    buildButtons(layout);
    connectControls();
    addFieldChecks();

    // The model is filled first and shown afterwards. Calling run() before this showControls would
    // copy the blank state of the new widgets over the loaded options.
    m_model.load();
    initShortcutGrid();
    showControls();
    setFixedSize(QSize(twipsToPixels(clientWidthTwips, *this), twipsToPixels(clientHeightTwips, *this))
                     .expandedTo(sizeHint()));
}

frmOptions::~frmOptions() = default;

bool frmOptions::showOptions(QWidget *owner, int tab)
{
    frmOptions dialog(owner);
    dialog.openOnTab(tab);
    return dialog.exec() == QDialog::Accepted;
}

void frmOptions::openOnTab(int tab)
{
    // The caller counts from 1: tab 3 selects index 2, the date/time stamps. The currentChanged
    // signal then stores the tab in the model and shows its page. Other values leave the current
    // tab as it is.
    if (tab > 1 && tab <= Model::tabCount)
        m_tbsOptions->setCurrentIndex(tab - 1);
}

// A frame has no clicked signal, so the event filter catches the mouse press. The pointer is
// stored under its ColorBox value, by which the filter finds the box and showControls colours it.
QFrame *frmOptions::colorBox(const QString &name, OptionsModel::ColorBox box, QWidget *parent)
{
    auto *picture = named(new QFrame(parent), name);
    picture->setFrameShape(QFrame::Box);
    // The colour is shown through the Window role of the palette, and a child widget paints that
    // role only with this property set.
    picture->setAutoFillBackground(true);
    // At 96 dpi 495 by 255 twips are 33 by 17 pixels.
    picture->setFixedSize(twipsToPixels(495, *this), twipsToPixels(255, *this));
    picture->setToolTip(QStringLiteral("Click to open color picker"));
    picture->setCursor(Qt::PointingHandCursor);
    picture->installEventFilter(this);
    m_colorBoxes[box] = picture;
    return picture;
}

void frmOptions::buildDisplayPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *format = frame(
        QStringLiteral("Communication Window Format"), QStringLiteral("PicOp1frmColorsTextAttr"), page);
    auto *grid = new QGridLayout(format);
    grid->addWidget(label(QStringLiteral("Background Color"), format), 0, 0);
    grid->addWidget(colorBox(QStringLiteral("PicOp1PicDispBackColor"), Model::backgroundColor, format), 0, 1);
    auto *fontSize = new QHBoxLayout;
    fontSize->addStretch(1);
    fontSize->addWidget(label(QStringLiteral("Font Size"), format));
    m_comboFontSize = named(new QComboBox(format), QStringLiteral("ComboFontSize"));
    // The list offers common sizes, but others can be typed. NoInsert keeps typed sizes out of the
    // list. The completer that setEditable installs is removed, since it would turn a typed "1"
    // into "10".
    m_comboFontSize->setEditable(true);
    m_comboFontSize->setInsertPolicy(QComboBox::NoInsert);
    m_comboFontSize->setCompleter(nullptr);
    m_comboFontSize->addItems({ "8", "9", "10", "11", "12" });
    m_comboFontSize->setFixedWidth(twipsToPixels(975, *this));
    m_comboFontSize->setToolTip(QStringLiteral("You can type in font sizes between 6 - 32 pt"));
    fontSize->addWidget(m_comboFontSize);
    grid->addLayout(fontSize, 0, 3, 1, 5);

    // The two buttons stand at the top and the bottom of the grid, so the group is what makes them
    // exclusive. Their ids, 0 for formatted and 1 for plain, are stored as
    // controls.outputFormatting.
    m_optionOutputFormatting = new QButtonGroup(this);
    grid->addWidget(namedOption(m_optionOutputFormatting, QStringLiteral("OptionOutputFormatting"), 0,
                        QStringLiteral("Formatted Text Output (Rich Text Format) "), format),
        1, 0, 1, 7);
    const char *const pictures[] = { "PictBld", "PictItl", "PictUndrln" };
    const char *const styleTexts[] = { "B", "I", "U" };
    for (int column = 0; column < 3; ++column) {
        m_stylePictures[column]
            = label(QLatin1String(styleTexts[column]), format, QLatin1String(pictures[column]));
        QFont font = m_stylePictures[column]->font();
        // Each heading letter shows its own style: column 0 is bold, 1 italic and 2 underlined.
        // They land in grid columns 4 to 6, above the check boxes.
        font.setBold(column == 0);
        font.setItalic(column == 1);
        font.setUnderline(column == 2);
        m_stylePictures[column]->setFont(font);
        m_stylePictures[column]->setAlignment(Qt::AlignCenter);
        grid->addWidget(m_stylePictures[column], 2, 4 + column);
    }
    m_line1 = named(new QFrame(format), QStringLiteral("Line1"));
    m_line1->setFrameShape(QFrame::VLine);
    // The line spans grid rows 3 to 5, the three rows filled by the loop below.
    grid->addWidget(m_line1, 3, 3, 3, 1);
    // Rows in the order shown; the index is that of the settings (0 comments).
    const std::pair<int, const char *> rows[] = { { 1, "Dir1" }, { 2, "Dir2" }, { 0, "Cmt" } };
    const char *const captions[] = { "Comments Text Color", "Channel 1 Text Color", "Channel 2 Text Color" };
    int row = 3;
    // Row and index differ: row 3 holds index 1, row 4 index 2 and row 5 index 0. The widgets are
    // stored by index, so readControls and showControls need not know the order on screen.
    for (const auto &[index, stem] : rows) {
        m_colorLabels[index] = label(QLatin1String(captions[index]), format,
            QStringLiteral("PicOp1lbl%1Color").arg(QLatin1String(stem)));
        grid->addWidget(m_colorLabels[index], row, 0);
        // The cast relies on the first three ColorBox values being the same indexes as those of
        // the text settings.
        grid->addWidget(colorBox(QStringLiteral("PicOp1Pic%1Color").arg(QLatin1String(stem)),
                            Model::ColorBox(index), format),
            row, 1);
        m_checkBld[index] = checkBox(QString(), QStringLiteral("CheckBld_%1").arg(index), format);
        m_checkItl[index] = checkBox(QString(), QStringLiteral("CheckItl_%1").arg(index), format);
        m_checkUndrln[index] = checkBox(QString(), QStringLiteral("CheckUndrln_%1").arg(index), format);
        grid->addWidget(m_checkBld[index], row, 4, Qt::AlignCenter);
        grid->addWidget(m_checkItl[index], row, 5, Qt::AlignCenter);
        grid->addWidget(m_checkUndrln[index], row, 6, Qt::AlignCenter);
        ++row;
    }
    // After the loop row is 6, the line below the last colour. The doubled ampersand in the
    // caption shows as a single one instead of marking a shortcut key.
    grid->addWidget(namedOption(m_optionOutputFormatting, QStringLiteral("OptionOutputFormatting"), 1,
                        QStringLiteral("Plain Text Output (faster display, but no colors && fonts)"), format),
        row, 0, 1, 7);
    // A wrapping label can be squeezed to several lines by the grid, so the three colour captions
    // are kept on one line.
    for (QLabel *caption : m_colorLabels)
        caption->setWordWrap(false);
    // Column 2 holds no widget of its own and separates the colour boxes from the style columns.
    // Column 7 lies beyond the seven columns in use and takes the spare width.
    grid->setColumnMinimumWidth(2, twipsToPixels(600, *this));
    grid->setColumnStretch(7, 1);
    layout->addWidget(format);

    auto *control = frame(
        QStringLiteral("Control Characters (ASCII 0 - 31)"), QStringLiteral("FrameControlCharacters"), page);
    auto *controlLayout = new QVBoxLayout(control);
    m_checkControlCharName = checkBox(
        QStringLiteral("Add the character description in the ASCII communication window (e.g. <STX>, <ETX>)"),
        QStringLiteral("CheckControlCharName"), control);
    m_checkControlCharSuppress
        = checkBox(QStringLiteral("Suppress original control char. except <CR>/<LF> (line break)"),
            QStringLiteral("CheckControlCharSuppress"), control);
    controlLayout->addWidget(m_checkControlCharName);
    controlLayout->addWidget(m_checkControlCharSuppress);
    layout->addWidget(control);
    layout->addStretch(1);
}

void frmOptions::buildDisplayModesPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *modes
        = frame(QStringLiteral("Communication Window Modes"), QStringLiteral("frameModesAvailable"), page);
    auto *modesLayout = new QVBoxLayout(modes);
    const char *const names[] = { "ASCII", "HEX", "Decimal", "Binary" };
    // The position in names is the mode index, which is used again for controls.windowModes and
    // passed to checkWindowModes.
    for (int index = 0; index < 4; ++index) {
        m_checkCommWindowModes[index] = checkBox(
            QLatin1String(names[index]), QStringLiteral("CheckCommWindowModes_%1").arg(index), modes);
        modesLayout->addWidget(m_checkCommWindowModes[index]);
    }
    modesLayout->addWidget(
        label(QStringLiteral("(Disable some of these serial data repesentations for faster display) "), modes,
            QStringLiteral("LabelCommWinDisable")));
    layout->addWidget(modes);
    layout->addStretch(1);
}

void frmOptions::buildStampsPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *stamp = frame(QStringLiteral("Adding a Date/Time Stamp"), QStringLiteral("PicOp1frmStamp"), page);
    auto *grid = new QGridLayout(stamp);
    grid->addWidget(label(QStringLiteral("Add the following information when the data flow switches between "
                                         "channel 1 and channel 2:"),
                        stamp),
        0, 0, 1, 3);
    m_checkTimeStamp = checkBox(
        QStringLiteral("Time stamp (hour/minutes/seconds)"), QStringLiteral("PicOp1CheckTimeStamp"), stamp);
    m_checkDateStamp = checkBox(
        QStringLiteral("Date stamp (day/month/year)"), QStringLiteral("PicOp1CheckDateStamp"), stamp);
    m_checkStampReturnToLine = checkBox(QStringLiteral("Begin a new line / line break"),
        QStringLiteral("PicOp1CheckStampReturnToLine"), stamp);
    grid->addWidget(m_checkTimeStamp, 1, 0, 1, 3);
    grid->addWidget(m_checkDateStamp, 2, 0, 1, 3);
    grid->addWidget(m_checkStampReturnToLine, 3, 0, 1, 3);
    // Takes the member pointers by reference and fills them, so that both rows are built alike:
    // check box, number field and unit.
    const auto secondsBox = [&](QCheckBox *&check, QLineEdit *&edit, const char *caption,
                                const char *checkName, const char *editName, int row) {
        check = checkBox(QLatin1String(caption), QLatin1String(checkName), stamp);
        edit = named(new QLineEdit(stamp), QLatin1String(editName));
        edit->setFixedWidth(twipsToPixels(735, *this));
        // The filter lets eventFilter drop keys that are not accepted in a number before the field
        // sees them.
        edit->installEventFilter(this);
        grid->addWidget(check, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(label(QStringLiteral("seconds"), stamp), row, 2);
    };
    secondsBox(m_chkStampIntervals, m_txtStampIntervals, "Clock - additional date/time stamp every ",
        "chkStampIntervals", "txtStampIntervals", 4);
    secondsBox(m_chkStampPause, m_txtStampPause,
        "Pause detection - additional date/time stamp after communication pauses for ", "chkStampPause",
        "txtStampPause", 5);
    grid->setColumnStretch(0, 1);
    layout->addWidget(stamp);

    auto *format = frame(QStringLiteral("Time Format"), QStringLiteral("Frame1"), page);
    auto *formatLayout = new QVBoxLayout(format);
    m_optTimeResolution = new QButtonGroup(this);
    const char *const resolutions[] = { "1/1000 seconds resolution (format 23:59:59.999)",
        "1/100 seconds resolution (23:59:59.99, as in Tessaline V1.0-V1.8)",
        "1 seconds resolution (format 23:59:59)" };
    // The index becomes the button id and is stored as controls.timeResolution: 0 for thousandths,
    // 1 for hundredths, 2 for whole seconds.
    for (int index = 0; index < 3; ++index)
        formatLayout->addWidget(namedOption(m_optTimeResolution, QStringLiteral("optTimeResolution"), index,
            QLatin1String(resolutions[index]), format));
    layout->addWidget(format);
    layout->addStretch(1);
}

void frmOptions::buildButtons(QBoxLayout *layout)
{
    // Enter belongs to the shortcut grid (Ctrl+Enter is a shortcut there); no button takes it.
    const DialogButtonRow row = addDialogButtonRow(this, layout, EnterKey::noButton);
    m_cmdOK = row.cmdOK;
    m_cmdCancel = row.cmdCancel;
    m_cmdHelp = row.cmdHelp;
}

// The buttons and check boxes are connected by their click signals, which setChecked does not
// emit. showControls can therefore update them without starting another run().
void frmOptions::connectControls()
{
    connect(m_tbsOptions, &QTabBar::currentChanged, this,
        [this](int tab) { run([&] { m_model.controls.tab = tab; }); });
    // The operation is empty on purpose: reading and showing the controls is enough to enable or
    // disable what depends on this choice.
    connect(m_optionOutputFormatting, &QButtonGroup::idClicked, this, [this] { run([] {}); });
    for (QCheckBox *box : { m_chkStampIntervals, m_chkStampPause })
        connect(box, &QCheckBox::clicked, this, [this] { run([] {}); });
    connect(m_cmdOK, &QAbstractButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(m_cmdCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_cmdHelp, &QAbstractButton::clicked, this, &frmOptions::cmdHelp_Click);
    // The shortcut changes the tab in the model, not in the tab bar. run() first stores the
    // current index, selectNextTab moves on from it, and showControls then sets the tab bar and
    // the page.
    const auto nextTab = [this](bool backwards) {
        return [this, backwards] { run([&] { m_model.selectNextTab(backwards); }); };
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
        nextTab(false));
    for (const QKeySequence &keys : { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab) })
        connect(new QShortcut(keys, this), &QShortcut::activated, this, nextTab(true));
    connect(m_gridCtrlCharacters, &QTableWidget::cellDoubleClicked, this, &frmOptions::gridDoubleClicked);
}

// Gives the validator a check for each field with a rule. The checks use run(), so the model sees
// the current input and its corrections appear at once.
void frmOptions::addFieldChecks()
{
    m_validator = new FieldValidator(this);
    // fontSizeLeft gives no verdict, so this check reports true in every case; the text the model
    // leaves in controls.fontSize is put back into the box.
    m_validator->addField(m_comboFontSize, [this] {
        run([&] { m_model.fontSizeLeft(); });
        return true;
    });
    m_validator->addField(
        m_txtStampIntervals, [this] { return run([&] { return m_model.checkStampInterval(); }); });
    m_validator->addField(m_txtStampPause, [this] { return run([&] { return m_model.checkStampPause(); }); });
    // The outer lambda is kept by the validator and outlives the loop, so it copies index. The
    // inner one runs within the call and may use references.
    for (int index = 0; index < 4; ++index)
        m_validator->addField(m_checkCommWindowModes[index],
            [this, index] { return run([&] { return m_model.checkWindowModes(index); }); });
    m_validator->addBypass(m_cmdCancel);
}

// Copies the widgets into m_model.controls, replacing what was there. Colours are not read: the
// boxes only display them, and the model holds the values.
void frmOptions::readControls()
{
    Model::Controls &c = m_model.controls;
    // checkedId() is -1 while no button is checked, and showControls would then look up a button
    // that does not exist. This is one more reason why the model must be shown once before the
    // first run().
    c.outputFormatting = m_optionOutputFormatting->checkedId();
    for (int i = 0; i < 3; ++i) {
        c.bold[i] = m_checkBld[i]->isChecked();
        c.italics[i] = m_checkItl[i]->isChecked();
        c.underline[i] = m_checkUndrln[i]->isChecked();
    }
    c.fontSize = m_comboFontSize->currentText();
    for (int i = 0; i < 4; ++i)
        c.windowModes[i] = m_checkCommWindowModes[i]->isChecked();
    c.controlCharName = m_checkControlCharName->isChecked();
    c.controlCharSuppress = m_checkControlCharSuppress->isChecked();
    c.timeStamp = m_checkTimeStamp->isChecked();
    c.dateStamp = m_checkDateStamp->isChecked();
    c.stampNewLine = m_checkStampReturnToLine->isChecked();
    c.timeResolution = m_optTimeResolution->checkedId();
    c.stampIntervals = m_chkStampIntervals->isChecked();
    c.stampIntervalText = m_txtStampIntervals->text();
    c.stampPause = m_chkStampPause->isChecked();
    c.stampPauseText = m_txtStampPause->text();
    c.tab = m_tbsOptions->currentIndex();
}

void frmOptions::showControls()
{
    const Model::Controls &c = m_model.controls;
    {
        // Without the blocker, a new index would emit currentChanged and start a nested run(). Its
        // readControls would copy the old state of the widgets over model values not shown yet.
        const QSignalBlocker blockTabs(m_tbsOptions);
        m_tbsOptions->setCurrentIndex(c.tab);
    }
    m_optionOutputFormatting->button(c.outputFormatting)->setChecked(true);
    // The four boxes are the three text colours and the background. Each colour is asked from the
    // model by its ColorBox value and converted from BGR order.
    for (int box = 0; box < 4; ++box) {
        QPalette palette = m_colorBoxes[box]->palette();
        palette.setColor(QPalette::Window, colorFromBgr(m_model.colorOf(Model::ColorBox(box))));
        m_colorBoxes[box]->setPalette(palette);
    }
    for (int i = 0; i < 3; ++i) {
        setChecked(m_checkBld[i], c.bold[i]);
        setChecked(m_checkItl[i], c.italics[i]);
        setChecked(m_checkUndrln[i], c.underline[i]);
    }
    // As with the line edits, an unchanged text is not set again, which spares the cursor and
    // selection while the user types.
    if (m_comboFontSize->currentText() != c.fontSize)
        m_comboFontSize->setEditText(c.fontSize);
    for (int i = 0; i < 4; ++i)
        setChecked(m_checkCommWindowModes[i], c.windowModes[i]);
    setChecked(m_checkControlCharName, c.controlCharName);
    setChecked(m_checkControlCharSuppress, c.controlCharSuppress);
    setChecked(m_checkTimeStamp, c.timeStamp);
    setChecked(m_checkDateStamp, c.dateStamp);
    setChecked(m_checkStampReturnToLine, c.stampNewLine);
    m_optTimeResolution->button(c.timeResolution)->setChecked(true);
    setChecked(m_chkStampIntervals, c.stampIntervals);
    setText(m_txtStampIntervals, c.stampIntervalText);
    setChecked(m_chkStampPause, c.stampPause);
    setText(m_txtStampPause, c.stampPauseText);
    // This comes last because it reads the two stamp check boxes, which must already show the
    // model's values.
    showControlStates();
}

void frmOptions::showControlStates()
{
    // Only the page of the current tab is enabled, and the stack shows the same one. Both follow
    // the model, whose tab may have been changed by a shortcut.
    for (int index = 0; index < m_picOptions.size(); ++index)
        m_picOptions[index]->setEnabled(index == m_model.controls.tab);
    m_pages->setCurrentIndex(m_model.controls.tab);

    const bool formatted = m_model.formatted();
    // Plain text output disables the caption, colour, heading and style boxes of the three text
    // kinds. The background box is not in this loop and stays usable.
    for (int i = 0; i < 3; ++i)
        for (QWidget *widget :
            { static_cast<QWidget *>(m_colorLabels[i]), static_cast<QWidget *>(m_colorBoxes[i]),
                static_cast<QWidget *>(m_stylePictures[i]), static_cast<QWidget *>(m_checkBld[i]),
                static_cast<QWidget *>(m_checkItl[i]), static_cast<QWidget *>(m_checkUndrln[i]) })
            widget->setEnabled(formatted);
    // The line is not disabled but recoloured: it takes the dialog's active or disabled text
    // colour, so it greys out together with the controls beside it.
    QPalette line = m_line1->palette();
    line.setColor(QPalette::WindowText,
        palette().color(formatted ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    m_line1->setPalette(line);
    // A seconds field can be edited only while its check box is ticked; its text is kept either
    // way.
    m_txtStampIntervals->setEnabled(m_chkStampIntervals->isChecked());
    m_txtStampPause->setEnabled(m_chkStampPause->isChecked());
}

void frmOptions::cmdOK_Click()
{
    // If the last field fails its check, the dialog stays open and the model's ok() is not run.
    if (!m_validator->recheckLastField())
        return;
    // run() reads the controls once more, so the latest input is in the model when ok() works on
    // it. accept() follows and makes showOptions return true.
    run([this] { m_model.ok(); });
    accept();
}

void frmOptions::cmdHelp_Click()
{
    // The topic depends on the tab stored in the model, which the tab handlers keep in step with
    // the page shown.
    MdMain::current().showHelp(MdMain::helpContext, Model::helpTopic(m_model.controls.tab));
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on an enabled colour box opens the picker for that box and is consumed. The new
        // colour shows at once, since run() ends with showControls. Disabled boxes, as in plain
        // text output, do not react.
        for (int box = 0; box < 4; ++box)
            if (watched == m_colorBoxes[box] && m_colorBoxes[box]->isEnabled()) {
                run([&] { m_model.pickColor(Model::ColorBox(box)); });
                return true;
            }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        // Returning true drops the key, so a rejected character never reaches the stamp field.
        if ((watched == m_txtStampIntervals || watched == m_txtStampPause) && !numericKeyAccepted(key))
            return true;
        // The grid and its viewport are separate objects, so both are compared. The null test
        // guards the call to viewport() in case a key event comes before the grid is built. A key
        // that gridKeyPressed does not use goes on to the base class.
        if (m_gridCtrlCharacters != nullptr
            && (watched == m_gridCtrlCharacters || watched == m_gridCtrlCharacters->viewport())
            && gridKeyPressed(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
