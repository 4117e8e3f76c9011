/*
 * Builds the logging dialog from widgets and carries the user's choices between them and a
 * LoggingDialogModel. The constructor creates the groups, connects the signals, loads the model
 * and copies its values into the widgets. From then on a change of base name, format or
 * representation reads the widgets back into the model and shows the file names it returns. OK
 * reads the widgets once more, and the model's answer decides whether the dialog closes or a field
 * gets the focus.
 */
#include "ui/frmSaveLogFileDlg.h"

#include "comm/MdMain.h"
#include "platform/HelpTopics.h"
#include "platform/widgets/DialogButtonRow.h"
#include "platform/widgets/NamedControls.h"
#include "platform/widgets/Twips.h"
#include "ui/frmEditHTMLHeader.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t helpTopic = HelpTopics::loggingDialog;
// A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel: 3975 twips are 265 pixels, and the
// slack of 200 is about 13.
constexpr int fileLabelWidthTwips = 3975;
constexpr int fileLabelSlackTwips = 200;

// The index becomes both the suffix of the object name and the id in the group, so checkedId()
// gives back the number that readControls() stores. "LogFileOption" with index 1 gives a button
// named LogFileOption_1 with id 1.
QRadioButton *option(QButtonGroup *group, const char *name, int index, const QString &text, QWidget *parent)
{
    auto *button
        = named(new QRadioButton(text, parent), QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
    group->addButton(button, index);
    return button;
}

// An id without a button leaves the group as it is.
void check(QButtonGroup *group, int id)
{
    if (QAbstractButton *button = group->button(id))
        button->setChecked(true);
}

} // namespace

// The build steps come before connectControls(), which uses the widget pointers they set. Loading
// comes last, when showControls() has widgets to fill and the signals already reach the preview.
frmSaveLogFileDlg::frmSaveLogFileDlg(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSaveLogFileDlg"));
    setWindowTitle(LoggingDialogModel::caption);
    auto *layout = new QVBoxLayout(this);
    buildBasicSettings(layout);
    buildRepresentations(layout);
    buildAdvancedSettings(layout);
    buildButtons(layout);
    connectControls();

    m_model.load();
    showControls();
    // Needed although showControls() has already triggered previews through the signals. Those may
    // have run before the append mode and the advanced boxes were set, and these have no preview
    // signal of their own. This call brings the model's controls back in line with the finished
    // widgets.
    updateFileNamePreview();
    setFixedSize(sizeHint());
}

frmSaveLogFileDlg::~frmSaveLogFileDlg() = default;

// The result comes from the model's flag, not from exec(), and is read while the dialog on the
// stack still exists.
bool frmSaveLogFileDlg::showLoggingDialog(QWidget *owner)
{
    frmSaveLogFileDlg dialog(owner);
    dialog.exec();
    return dialog.model().okFlag;
}

// The model does the shortening and measures each candidate through the callback, so it needs no
// font itself. The callback refers to the local metrics and is valid only during this call.
// contentsRect() leaves out the label's sunken frame.
void frmSaveLogFileDlg::fitTextToLabel(QLabel &label, const QString &text)
{
    const QFontMetrics metrics(label.font());
    const int width = label.contentsRect().width() - twipsToPixels(fileLabelSlackTwips, label);
    label.setText(LoggingDialogModel::fittedFileName(
        text, width, [&metrics](const QString &candidate) { return metrics.horizontalAdvance(candidate); }));
}

void frmSaveLogFileDlg::buildBasicSettings(QLayout *layout)
{
    auto *frame = named(new QGroupBox(QStringLiteral("Basic Settings"), this), QStringLiteral("frameFormat"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(named(new QLabel(QStringLiteral("Log file directory and base name"), frame),
                        QStringLiteral("Label1")),
        0, 0, 1, 2);
    m_textLogFileBase = named(new QLineEdit(frame), QStringLiteral("textLogFileBase"));
    grid->addWidget(m_textLogFileBase, 1, 0);
    auto *change
        = named(new QPushButton(QStringLiteral("..."), frame), QStringLiteral("cmdChangeLogFileBase"));
    change->setFixedWidth(change->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3);
    m_cmdChangeLogFileBase = change;
    grid->addWidget(m_cmdChangeLogFileBase, 1, 1);

    m_logFileOption = new QButtonGroup(this);
    auto *formats = new QVBoxLayout;
    formats->addWidget(
        option(m_logFileOption, "LogFileOption", 0, QStringLiteral("Plain text file (.txt)"), frame));
    auto *html = new QHBoxLayout;
    html->addWidget(option(
        m_logFileOption, "LogFileOption", 1, QStringLiteral("HTML file for web browsers (.htm)"), frame));
    // The link keeps its place beside the HTML option; updateFileNamePreview() shows or hides it
    // as the model tells.
    m_labelHtmlHeader
        = linkLabel(QStringLiteral("Customize HTML output"), QStringLiteral("labelHtmlHeader"), frame);
    html->addWidget(m_labelHtmlHeader);
    html->addStretch(1);
    formats->addLayout(html);
    formats->addWidget(option(m_logFileOption, "LogFileOption", 2,
        QStringLiteral("RTF Rich Text Format for Word / WordPad  (.rtf)"), frame));
    grid->addLayout(formats, 2, 0, 1, 2);

    // A group of its own, because the format and mode buttons share one parent: the groups are
    // what lets one format and one mode be checked at the same time.
    m_optAppend = new QButtonGroup(this);
    auto *modes = new QVBoxLayout;
    // Apart from the formats above.
    modes->setContentsMargins(0, twipsToPixels(120, *this), 0, 0);
    modes->addWidget(option(m_optAppend, "optAppend", 0, QStringLiteral("Overwrite existing files"), frame));
    modes->addWidget(option(
        m_optAppend, "optAppend", 1, QStringLiteral("Append new data, if file(s) already exist"), frame));
    grid->addLayout(modes, 3, 0, 1, 2);
    layout->addWidget(frame);
}

void frmSaveLogFileDlg::buildRepresentations(QLayout *layout)
{
    auto *frame
        = named(new QGroupBox(QStringLiteral("Create log file(s) for the following representations"), this),
            QStringLiteral("frameRepresentation"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(
        named(new QLabel(QStringLiteral("Representation"), frame), QStringLiteral("Label2")), 0, 0);
    grid->addWidget(
        named(new QLabel(QStringLiteral("Log file(s) created"), frame), QStringLiteral("Label3")), 0, 1);
    // The position in this list is the index used throughout: m_checkLog, m_labFileCreated, the
    // model's logged flags and the preview's names and enabled flags must keep the same order. Row
    // 0 holds the headings, so index 0 (ASCII) stands in grid row 1 and index 3 (Binary) in row 4.
    const char *names[] = { "ASCII", "HEX", "Decimal", "Binary" };
    for (int index = 0; index < 4; ++index) {
        const auto at = static_cast<size_t>(index);
        m_checkLog[at]
            = named(new QCheckBox(QLatin1String(names[at]), frame), QStringLiteral("CheckLog_%1").arg(index));
        m_labFileCreated[at] = named(new QLabel(frame), QStringLiteral("labFileCreated_%1").arg(index));
        m_labFileCreated[at]->setFrameShape(QFrame::Panel);
        m_labFileCreated[at]->setFrameShadow(QFrame::Sunken);
        // setFixedWidth() also resizes the label at once, so fitTextToLabel() has a real width to
        // measure in the constructor, before the layout has run.
        m_labFileCreated[at]->setFixedWidth(twipsToPixels(fileLabelWidthTwips, *this));
        grid->addWidget(m_checkLog[at], index + 1, 0);
        grid->addWidget(m_labFileCreated[at], index + 1, 1);
    }
    // Column 2 is empty and takes the spare width, which keeps the file names next to their check
    // boxes.
    grid->setColumnStretch(2, 1);
    layout->addWidget(frame);
}

void frmSaveLogFileDlg::buildAdvancedSettings(QLayout *layout)
{
    auto *frame
        = named(new QGroupBox(QStringLiteral("Advanced Settings"), this), QStringLiteral("FrameAdvanced"));
    auto *column = new QVBoxLayout(frame);
    m_chkLogCommWindowDisabled
        = named(new QCheckBox(QStringLiteral("Disable communication window while logging "
                                             "(e.g. for monitoring high speed "
                                             "communication on a slow PC)"),
                    frame),
            QStringLiteral("chkLogCommWindowDisabled"));
    m_chkLogNoHeaders
        = named(new QCheckBox(QStringLiteral("Do not write additional header and footer texts"), frame),
            QStringLiteral("chkLogNoHeaders"));
    column->addWidget(m_chkLogCommWindowDisabled);
    column->addWidget(m_chkLogNoHeaders);
    layout->addWidget(frame);
}

void frmSaveLogFileDlg::buildButtons(QBoxLayout *layout)
{
    const DialogButtonRow row = addDialogButtonRow(this, layout);
    m_cmdOK = row.cmdOK;
    m_cmdCancel = row.cmdCancel;
    m_cmdHelp = row.cmdHelp;
}

void frmSaveLogFileDlg::connectControls()
{
    // Changing the format toggles two buttons, the old one off and the new one on. Reacting to the
    // checked one gives a single preview per change.
    connect(m_logFileOption, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            updateFileNamePreview();
    });
    connect(m_textLogFileBase, &QLineEdit::textChanged, this, &frmSaveLogFileDlg::updateFileNamePreview);
    for (QCheckBox *box : m_checkLog)
        connect(box, &QCheckBox::toggled, this, &frmSaveLogFileDlg::updateFileNamePreview);
    connect(m_cmdChangeLogFileBase, &QAbstractButton::clicked, this,
        &frmSaveLogFileDlg::cmdChangeLogFileBase_Click);
    connect(m_labelHtmlHeader, &QLabel::linkActivated, this, &frmSaveLogFileDlg::labelHtmlHeader_Click);
    connect(m_cmdOK, &QAbstractButton::clicked, this, &frmSaveLogFileDlg::cmdOK_Click);
    // Cancel goes straight to reject(), without a call of the model's ok().
    connect(m_cmdCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_cmdHelp, &QAbstractButton::clicked, this,
        [] { MdMain::current().showHelp(MdMain::helpContext, helpTopic); });
}

void frmSaveLogFileDlg::readControls()
{
    LoggingDialogModel::Controls &controls = m_model.controls;
    controls.logFileBase = m_textLogFileBase->text();
    // checkedId() is -1 when no button is checked. The format then becomes 0, plain text, and the
    // append test below gives overwrite.
    controls.format = static_cast<int16_t>(std::max(0, m_logFileOption->checkedId()));
    controls.append = m_optAppend->checkedId() == 1;
    for (size_t index = 0; index < m_checkLog.size(); ++index)
        controls.logged[index] = m_checkLog[index]->isChecked();
    controls.commWindowDisabled = m_chkLogCommWindowDisabled->isChecked();
    controls.noHeaders = m_chkLogNoHeaders->isChecked();
}

void frmSaveLogFileDlg::showControls()
{
    // This must be a copy. The setters below emit signals that run updateFileNamePreview(), whose
    // readControls() overwrites m_model.controls from half-filled widgets. With a reference,
    // checking the format first would replace the loaded base name by the text still in the line
    // edit, and the loaded check marks by unticked boxes.
    const LoggingDialogModel::Controls controls = m_model.controls;
    check(m_logFileOption, controls.format);
    check(m_optAppend, controls.append ? 1 : 0);
    for (size_t index = 0; index < m_checkLog.size(); ++index)
        m_checkLog[index]->setChecked(controls.logged[index]);
    m_chkLogCommWindowDisabled->setChecked(controls.commWindowDisabled);
    m_chkLogNoHeaders->setChecked(controls.noHeaders);
    // Setting an equal text would still move the cursor to the end and clear the selection and the
    // undo history.
    if (m_textLogFileBase->text() != controls.logFileBase)
        m_textLogFileBase->setText(controls.logFileBase);
}

// The widgets are read first so that the model works on what is on screen. The results go to
// labels and the link, whose changes are not connected back to this method, so it cannot trigger
// itself.
void frmSaveLogFileDlg::updateFileNamePreview()
{
    readControls();
    const LoggingDialogModel::Preview preview = m_model.updateFileNamePreview();
    for (size_t index = 0; index < m_labFileCreated.size(); ++index) {
        fitTextToLabel(*m_labFileCreated[index], preview.fileNames[index]);
        m_labFileCreated[index]->setEnabled(preview.enabled[index]);
    }
    m_labelHtmlHeader->setVisible(preview.htmlLinkVisible);
}

// With either focus result the dialog stays open and the field to correct gets the focus; accept()
// is reached only with Focus::none.
void frmSaveLogFileDlg::cmdOK_Click()
{
    readControls();
    switch (m_model.ok()) {
    case LoggingDialogModel::Focus::checkLog0:
        m_checkLog[0]->setFocus();
        break;
    case LoggingDialogModel::Focus::logFileBase:
        m_textLogFileBase->setFocus();
        break;
    case LoggingDialogModel::Focus::none:
        accept();
        break;
    }
}

// Reading first gives the model the text typed so far. When it reports a change, showControls()
// writes the new values, and the widgets' signals refresh the preview.
void frmSaveLogFileDlg::cmdChangeLogFileBase_Click()
{
    readControls();
    if (m_model.changeLogFileBase())
        showControls();
}

// The editor runs modally over this dialog. Its result is not read, and no control here is
// refreshed afterwards.
void frmSaveLogFileDlg::labelHtmlHeader_Click()
{
    frmEditHTMLHeader editor(this);
    editor.exec();
}
