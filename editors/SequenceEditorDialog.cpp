/*
 * Builds the controls the two sequence editors share and carries one record at a time from the
 * project's list into them and, through the subclass's applySequence(), back. The constructor only
 * builds and connects; the subclass then fills its pages and calls load(), which shows the record
 * at editorIndex(), and the first show sets the focus and ends the loading phase. Browsing,
 * deleting and fast entry change the index or the list first and then display anew. Because
 * filling a control sends the same signals as typing, m_isLoading and the disabling of Apply after
 * a display keep a freshly shown record unmodified.
 */
#include "editors/SequenceEditorDialog.h"

#include "comm/MdMain.h"
#include "editors/EditModeOptions.h"
#include "editors/EditSequence.h"
#include "editors/SequenceEditorHost.h"
#include "platform/widgets/FieldValidator.h"
#include "platform/widgets/NamedControls.h"
#include "platform/widgets/Twips.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"
#include "sequence/SequenceClipboard.h"
#include "sequence/modSequenceManagement.h"
#include "sequence/modShortcutManagement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int clientWidth = 9570;
constexpr int clientHeight = 9105;
// Counted from 1, as SequenceEditorHost::showOptions takes it.
constexpr int shortcutsOptionsTab = 4;
constexpr int32_t sequenceEditorStyle = 2;

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// connectControls() comes after the building so that the texts set there reach none of its
// handlers. No hook of the subclass may be called from here: its part of the object does not exist
// yet, which is why load() is a separate step.
SequenceEditorDialog::SequenceEditorDialog(const Form &form, SequenceEditorHost &host, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_form(form)
    , m_host(host)
{
    setObjectName(form.formName);
    setWindowTitle(form.caption);
    auto *layout = new QVBoxLayout(this);
    buildTopRow(layout);
    buildDefinition(layout);
    buildDocumentation(layout);
    buildButtons(layout);
    setMinimumSize(twipsToPixels(clientWidth, *this), twipsToPixels(clientHeight, *this));
    m_validator = new FieldValidator(this);
    m_validator->addBypass(m_cmdCancel);
    connectControls();
}

// The subclass part is already destroyed when this body runs, so a slot that reached a hook such
// as recordSequence() would call a pure virtual function. The controls themselves still exist, as
// the base class deletes them later, so the clipboard can still be read from the editor.
SequenceEditorDialog::~SequenceEditorDialog()
{
    // Controls going away (focus leaving, texts cleared) must not reach this half-destroyed dialog.
    for (QWidget *child : findChildren<QWidget *>())
        child->disconnect(this);
    modSequenceManagement::getClipboardFromEditor(*m_editSequence1, modSequenceManagement::sequenceEditMode);
}

void SequenceEditorDialog::buildTopRow(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Index"), this));
    m_lblIndex = named(new QLabel(this), m_form.indexLabel);
    m_lblIndex->setFrameShape(QFrame::Panel);
    m_lblIndex->setFrameShadow(QFrame::Sunken);
    m_lblIndex->setAlignment(Qt::AlignCenter);
    m_lblIndex->setMinimumWidth(twipsToPixels(735, *this));
    row->addWidget(m_lblIndex);
    m_cmdBack = named(new QPushButton(QStringLiteral("<"), this), QStringLiteral("cmdBack"));
    m_cmdForward = named(new QPushButton(QStringLiteral(">"), this), QStringLiteral("cmdForward"));
    for (QPushButton *button : { m_cmdBack, m_cmdForward }) {
        button->setFixedWidth(twipsToPixels(495, *this));
        row->addWidget(button);
    }
    row->addStretch(1);
    m_labClickShortcut
        = linkLabel(QStringLiteral("Control Characters Shortcuts"), QStringLiteral("labClickShortcut"), this);
    m_labClickShortcut->setVisible(m_host.optionsAvailable());
    row->addWidget(m_labClickShortcut);
    layout->addLayout(row);
}

void SequenceEditorDialog::buildDefinition(QVBoxLayout *layout)
{
    auto *frame = new QGroupBox(QStringLiteral("Sequence Definition"), this);
    auto *column = new QVBoxLayout(frame);
    column->addWidget(heading(QStringLiteral("1 - Name"), frame));
    m_txtName = named(new QLineEdit(frame), m_form.nameBox);
    m_txtName->setMaxLength(int(modSequenceManagement::maximumNameLength));
    column->addWidget(m_txtName);

    column->addWidget(heading(QStringLiteral("2 - Sequence"), frame));
    auto *modes = new QHBoxLayout;
    modes->addWidget(new QLabel(QStringLiteral("Edit Mode"), frame));
    m_optionEditMode = EditModeOptions::create(frame, modes);
    modes->addStretch(1);
    m_labCursorPos = named(new QLabel(QStringLiteral("Pos. 1 / 0"), frame), QStringLiteral("labCursorPos"));
    m_labCursorPos->setToolTip(QStringLiteral("Cursor Position / Sequence Size"));
    modes->addWidget(m_labCursorPos);
    column->addLayout(modes);
    m_editSequence1 = named(new EditSequence(frame), QStringLiteral("EditSequence1"));
    m_editSequence1->setMinimumHeight(twipsToPixels(1200, *this));
    column->addWidget(m_editSequence1, 1);
    m_labLengthNote = named(new QLabel(frame), QStringLiteral("labLengthNote"));
    m_labLengthNote->setWordWrap(true);
    m_labLengthNote->hide();
    column->addWidget(m_labLengthNote);
    // Tab from the name goes on to the sequence; the edit mode follows it.
    setTabOrder(m_txtName, m_editSequence1);

    column->addWidget(heading(m_form.sectionTitle, frame));
    m_tabStrip = named(new QTabBar(frame), m_form.tabStrip);
    for (const QString &tab : m_form.tabs)
        m_tabStrip->addTab(tab);
    column->addWidget(m_tabStrip);
    m_pages = new QStackedWidget(frame);
    // Pages are added in the order of the tabs, so a tab's index is its page's index, as
    // selectTabPage() expects. They start empty; the subclass fills them through page().
    for (int index = 0; index < m_form.tabs.size(); ++index)
        m_pages->addWidget(
            named(new QWidget(m_pages), QStringLiteral("%1_%2").arg(m_form.pageName).arg(index)));
    m_pages->setMinimumHeight(twipsToPixels(1800, *this));
    column->addWidget(m_pages);
    layout->addWidget(frame, 3);

    // The checksum controls belong to no layout yet; buildChecksumPage() puts them on the page the
    // subclass chooses, and its layout makes that page their parent.
    m_comboChecksumSpec = named(new QComboBox(this), QStringLiteral("comboChecksumSpec"));
    m_comboChecksumSpec->setEditable(true);
    m_comboChecksumSpec->setInsertPolicy(QComboBox::NoInsert);
    m_labChecksumExample
        = named(new QLabel(QStringLiteral("Preview: "), this), QStringLiteral("labChecksumExample"));
    m_labChecksumExplained
        = named(new QLabel(QStringLiteral("Description: "), this), QStringLiteral("labChecksumExplained"));
    m_labChecksumExplained->setWordWrap(true);
    QFont small = m_labChecksumExplained->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_labChecksumExplained->setFont(small);
}

// The page must not have a layout yet, since a widget takes only one. The shared controls can sit
// on one page only, so a second call would move them away from the first.
void SequenceEditorDialog::buildChecksumPage(QWidget *page, QWidget *extra)
{
    auto *column = new QVBoxLayout(page);
    column->addWidget(m_comboChecksumSpec);
    if (extra != nullptr)
        column->addWidget(extra);
    column->addWidget(m_labChecksumExample);
    column->addWidget(m_labChecksumExplained);
    column->addStretch(1);
}

void SequenceEditorDialog::buildDocumentation(QVBoxLayout *layout)
{
    m_documentationFrame = new QGroupBox(QStringLiteral("Sequence Documentation"), this);
    auto *column = new QVBoxLayout(m_documentationFrame);
    m_rtfDoc = named(new QTextEdit(m_documentationFrame), QStringLiteral("rtfDoc"));
    m_rtfDoc->setMinimumHeight(twipsToPixels(1300, *this));
    column->addWidget(m_rtfDoc);
    layout->addWidget(m_documentationFrame, 2);
    bindDocumentation();
}

void SequenceEditorDialog::buildButtons(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    m_cmdDelete
        = named(new QPushButton(QStringLiteral("Delete Sequence"), this), QStringLiteral("cmdDelete"));
    row->addWidget(m_cmdDelete);
    row->addStretch(1);
    m_cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    m_cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    m_cmdApply = named(new QPushButton(QStringLiteral("Apply"), this), QStringLiteral("cmdApply"));
    auto *cmdHelp = named(new QPushButton(QStringLiteral("Help"), this), QStringLiteral("cmdHelp"));
    for (QPushButton *button : { m_cmdDelete, m_cmdOK, m_cmdCancel, m_cmdApply, cmdHelp }) {
        // Enter belongs to the dialog (fast entry) or to the OK button, never to the focused one.
        button->setAutoDefault(false);
        button->setMinimumWidth(twipsToPixels(1215, *this));
    }
    for (QPushButton *button : { m_cmdOK, m_cmdCancel, m_cmdApply, cmdHelp })
        row->addWidget(button);
    m_cmdApply->setEnabled(false);
    connect(cmdHelp, &QPushButton::clicked, this,
        [this] { MdMain::current().showHelp(MdMain::helpContext, m_form.helpTopic); });
    layout->addLayout(row);
}

void SequenceEditorDialog::connectControls()
{
    connect(m_txtName, &QLineEdit::textChanged, this, &SequenceEditorDialog::markModified);
    connect(m_editSequence1, &EditSequence::sequenceChanged, this, &SequenceEditorDialog::markModified);
    connect(m_editSequence1, &EditSequence::sequenceChanged, this, &SequenceEditorDialog::updateLengthNote);
    connect(
        m_editSequence1, &EditSequence::cursorMoved, this, &SequenceEditorDialog::EditSequence1_cursorMoved);
    // The preview follows the elements when the editor loses the focus, not at each change; a
    // change of the checksum line below updates it at once.
    connect(m_editSequence1, &EditSequence::focusLost, this, &SequenceEditorDialog::updateChecksumPreview);
    // idClicked comes from clicks, not from checking a button in code, so load() has to call the
    // handler itself.
    connect(m_optionEditMode, &QButtonGroup::idClicked, this, &SequenceEditorDialog::OptionEditMode_Click);
    connect(m_tabStrip, &QTabBar::currentChanged, this, &SequenceEditorDialog::selectTabPage);
    // When the line was emptied, updateChecksumPreview() puts the first entry's text there, which
    // enters this lambda a second time; that inner call finds text and computes the preview.
    connect(m_comboChecksumSpec, &QComboBox::editTextChanged, this, [this] {
        updateChecksumPreview();
        markModified();
    });
    connect(m_cmdApply, &QPushButton::clicked, this, &SequenceEditorDialog::cmdApply_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &SequenceEditorDialog::cmdOK_Click);
    // Cancel asks nothing and drops what was not applied. Records applied earlier keep their new
    // content.
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdBack, &QPushButton::clicked, this, &SequenceEditorDialog::cmdBack_Click);
    connect(m_cmdForward, &QPushButton::clicked, this, &SequenceEditorDialog::cmdForward_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &SequenceEditorDialog::cmdDelete_Click);
    connect(m_labClickShortcut, &QLabel::linkActivated, this, &SequenceEditorDialog::labClickShortcut_Click);
}

// The subclass must have built its pages before: displayFields() fills them, and
// installKeyPreview() reaches just the widgets that exist by then. m_isLoading stays set beyond
// this method until activate(), so the texts filled in here do not enable Apply.
void SequenceEditorDialog::load()
{
    m_isLoading = true;
    m_editSequence1->setSpecialCharactersAllowed(m_form.specialCharactersAllowed);
    m_editSequence1->setMaxSequenceLength(static_cast<int16_t>(ProgramSettings::maximumSequenceLen));
    m_editSequence1->setEditorStyle(sequenceEditorStyle);
    m_editSequence1->setCharacterColorMode(ProgramSettings::editCharacterColorMode);
    modSequenceManagement::putClipboardToEditor(*m_editSequence1);
    if (EditModeOptions::checkCurrent(*m_optionEditMode))
        OptionEditMode_Click(modSequenceManagement::sequenceEditMode);
    loadControlCharShortcuts();
    ClChecksumCalc::addExamplesToCombo(*m_comboChecksumSpec);
    installKeyPreview();
    showCurrentSequence();
}

void SequenceEditorDialog::installKeyPreview()
{
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void SequenceEditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Comes up once; activating the window again (from another program) moves no focus.
    if (!m_activated)
        activate();
}

void SequenceEditorDialog::activate()
{
    m_activated = true;
    m_editSequence1->focusEditor(m_editSequence1->sequenceLength());
    // An unnamed record takes the focus away from the sequence again, so a new one starts with its
    // name.
    if (m_txtName->text().isEmpty())
        m_txtName->setFocus();
    selectTabPage();
    // Cleared last: selectTabPage() runs the checksum preview, which may rewrite an empty checksum
    // line, and that change must not count as the user's edit.
    m_isLoading = false;
}

// --- Showing a record -------------------------------------------------------------------------

void SequenceEditorDialog::showCurrentSequence()
{
    clampIndex(editorIndex());
    displaySequence(editorIndex());
    // Once the loading phase is over, filling the controls enables Apply through markModified(),
    // so it is switched off after the display, not before.
    m_cmdApply->setEnabled(false);
    updateBackButton();
    updateForwardButton();
}

// index may equal sequenceCount(), so recordName() and recordSequence() must answer for the empty
// slot too. It has to be the same as editorIndex(), which isSequenceDefined() and the browse
// buttons read instead of the parameter.
void SequenceEditorDialog::displaySequence(int16_t index)
{
    m_lblIndex->setText(QString::number(index));
    m_txtName->setText(recordName(index));
    m_editSequence1->setSequence(recordSequence(index).IntSequence());
    displayFields(index);
    // With 3 records, 0 to 2 are stored ones and 3 is the new slot. There OK is not the default
    // button, so that Enter serves fast entry rather than closing the dialog.
    const bool newSlot = index >= sequenceCount();
    setDeleteEnabled(!newSlot);
    m_cmdOK->setDefault(!newSlot);
    // Must follow the name box: whether the documentation can be edited depends on
    // isSequenceDefined(), which reads the name shown there.
    showDocumentation(index);
    updateBackButton();
    updateForwardButton();
}

// The elements counted are the stored ones, not those in the editor. A new sequence with elements
// typed but no name counts as undefined.
bool SequenceEditorDialog::isSequenceDefined() const
{
    return !m_txtName->text().trimmed().isEmpty() || recordSequence(editorIndex()).size() > 0;
}

QWidget *SequenceEditorDialog::page(int index) const
{
    return m_pages->widget(index);
}

void SequenceEditorDialog::selectTabPage()
{
    // A control on the page going away would hand the focus on along the tab chain, around to
    // the name box, which would select its whole text: the tab strip keeps it instead.
    const QWidget *focus = focusWidget();
    if (focus != nullptr && m_pages->isAncestorOf(focus))
        m_tabStrip->setFocus(Qt::MouseFocusReason);
    const int selected = m_tabStrip->currentIndex();
    m_pages->setCurrentIndex(selected);
    for (int index = 0; index < m_pages->count(); ++index)
        m_pages->widget(index)->setEnabled(index == selected);
    updateChecksumPreview();
}

void SequenceEditorDialog::EditSequence1_cursorMoved(int32_t position)
{
    // position counts from 0 and the label from 1: with 10 elements, position 4 reads Pos. 5 / 10,
    // and the place after the last one reads Pos. 11 / 10.
    const QString text
        = QStringLiteral("Pos. %1 / %2").arg(position + 1).arg(m_editSequence1->sequenceLength());
    if (m_labCursorPos->text() != text)
        m_labCursorPos->setText(text);
}

// A sequence longer than the editor builds (from a project file) stays whole; the user learns
// why nothing can be added to it.
void SequenceEditorDialog::updateLengthNote()
{
    const int32_t length = m_editSequence1->sequenceLength();
    const int32_t maximum = m_editSequence1->maxSequenceLength();
    m_labLengthNote->setVisible(length > maximum);
    if (length <= maximum)
        return;
    m_labLengthNote->setText(
        QStringLiteral("This sequence holds %1 elements, more than the %2 a sequence made in the editor may "
                       "hold (the tuning value MaximumSequenceLen). It is kept whole: its elements can be "
                       "changed or removed, but none added.")
            .arg(length)
            .arg(maximum));
}

void SequenceEditorDialog::OptionEditMode_Click(int mode)
{
    EditModeOptions::switchTo(*m_editSequence1, mode, m_isLoading);
    updateChecksumPreview();
}

void SequenceEditorDialog::loadControlCharShortcuts()
{
    m_editSequence1->setShortcuts(
        modShortcutManagement::shortcutsToString(modShortcutManagement::controlCharShortcutTable()));
}

// --- Modified state and checksum --------------------------------------------------------------

bool SequenceEditorDialog::isModified() const
{
    return m_cmdApply->isEnabled();
}

void SequenceEditorDialog::markModified()
{
    if (!m_isLoading)
        m_cmdApply->setEnabled(true);
    // Runs while loading too, as it depends on the name and not on the modified state: the first
    // letter of a new sequence's name enables the documentation box.
    updateDocumentationState();
}

void SequenceEditorDialog::updateChecksumPreview()
{
    // Blanks alone count as empty. With no entries in the list, the empty line goes to the
    // calculation as it is.
    if (m_comboChecksumSpec->currentText().trimmed().isEmpty() && m_comboChecksumSpec->count() > 0) {
        // An empty line means no checksum: the box shows the entry that says so.
        m_comboChecksumSpec->setCurrentIndex(0);
        m_comboChecksumSpec->setEditText(m_comboChecksumSpec->itemText(0));
        return; // the change runs the preview
    }
    QString spec = m_comboChecksumSpec->currentText();
    m_checksumCalc.setChecksumSpec(spec);
    m_labChecksumExample->setText(QStringLiteral("Preview: ")
        + m_checksumCalc.getDocumentedSequence(
            m_editSequence1->sequence(), modSequenceManagement::sequenceEditMode));
    m_labChecksumExplained->setText(
        QStringLiteral("Description: ") + m_checksumCalc.getChecksumSpecExplanation());
}

QString SequenceEditorDialog::checksumSpecToStore() const
{
    QString spec = m_comboChecksumSpec->currentText();
    ClChecksumCalc calc;
    calc.setChecksumSpec(spec);
    return calc.notUsed() ? QString() : m_comboChecksumSpec->currentText();
}

// --- Buttons ----------------------------------------------------------------------------------

void SequenceEditorDialog::updateBackButton()
{
    m_cmdBack->setEnabled(editorIndex() > 0);
}

void SequenceEditorDialog::updateForwardButton()
{
    // With 3 records, Forward works at index 2 and leads to the empty slot 3, where it ends.
    m_cmdForward->setEnabled(editorIndex() < sequenceCount());
}

void SequenceEditorDialog::setDeleteEnabled(bool enabled)
{
    m_cmdDelete->setEnabled(enabled);
}

bool SequenceEditorDialog::confirmApplyChanges()
{
    if (!isModified())
        return true;
    MessageBoxRequest box;
    box.text
        = QStringLiteral("The current sequence has been modified. Do you want to apply the new sequence? "
                         "(Choose 'No' to discard the changes.)");
    box.buttons = MsgBoxButtons::yesNo;
    box.icon = MsgBoxIcon::exclamation;
    box.title = windowTitle();
    // Yes hands on the result of applySequence(), so a failed commit returns false and the caller
    // stays at the record. No leaves the edited texts in the controls; when browsing, the display
    // that follows overwrites them.
    if (MessageBoxService::current().show(box) == MsgBoxResult::yes)
        return applySequence();
    return true;
}

void SequenceEditorDialog::cmdApply_Click()
{
    if (!m_validator->recheckLastField())
        return;
    if (!applySequence())
        return;
    m_cmdApply->setEnabled(false);
    // Applying in the new slot adds a record: at index 3 the count goes from 3 to 4, so Forward
    // becomes available.
    updateBackButton();
    updateForwardButton();
}

void SequenceEditorDialog::cmdOK_Click()
{
    if (!m_validator->recheckLastField())
        return;
    if (isModified() && !applySequence())
        return;
    accept();
}

void SequenceEditorDialog::cmdBack_Click()
{
    if (!confirmApplyChanges())
        return;
    // Only now may the index move, as applySequence() in the question above commits at
    // editorIndex().
    --editorIndex();
    showCurrentSequence();
}

void SequenceEditorDialog::cmdForward_Click()
{
    if (!confirmApplyChanges())
        return;
    ++editorIndex();
    showCurrentSequence();
}

void SequenceEditorDialog::cmdDelete_Click()
{
    const int16_t index = editorIndex();
    if (index >= sequenceCount())
        return;
    MessageBoxRequest box = deleteQuestion(index);
    box.buttons = MsgBoxButtons::okCancel;
    box.icon = MsgBoxIcon::exclamation;
    box.title = windowTitle();
    if (MessageBoxService::current().show(box) != MsgBoxResult::ok)
        return;
    deleteSequence(index);
    // The same index now holds the following record: after deleting 1 of 0 to 2, the former 2 is
    // shown at 1. Deleting the last one, 2, leaves the empty slot. Pending edits of the deleted
    // record are dropped without a question.
    displaySequence(index);
    m_cmdApply->setEnabled(false);
    MainWindowServices::current().EnableSave();
}

void SequenceEditorDialog::labClickShortcut_Click()
{
    // The call returns when the user closes the options, so the shortcuts loaded next are the
    // changed ones.
    m_host.showOptions(shortcutsOptionsTab);
    loadControlCharShortcuts();
    activate();
}

// --- Keys -------------------------------------------------------------------------------------

bool SequenceEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The documentation box and its viewport are left out, so Enter starts a new paragraph there.
    if (event->type() == QEvent::KeyPress && watched != m_rtfDoc && watched != m_rtfDoc->viewport()) {
        // Only a plain Enter: with a modifier it may be a control-character shortcut (Ctrl+Enter
        // for CR), which belongs to the sequence editor.
        const auto &key = *static_cast<QKeyEvent *>(event);
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        // Enter on the numeric keypad carries KeypadModifier, which is masked out so that it
        // counts as plain. Returning true keeps the key from the watched control and from the
        // default button.
        if (enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && enterNewSequence())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Enter in the new slot with a name: into the sequence editor, or, with a sequence there, apply
// and go on with the next new sequence.
bool SequenceEditorDialog::enterNewSequence()
{
    // False lets Enter take its usual way. An enabled Delete means a stored record is shown, and
    // without a name there is nothing to go on with.
    if (m_cmdDelete->isEnabled() || m_txtName->text().isEmpty() || editorIndex() != sequenceCount())
        return false;
    if (m_editSequence1->sequenceLength() == 0) {
        m_validator->moveFocus(m_editSequence1);
        m_editSequence1->focusEditor();
        return true;
    }
    // A rejected field or a failed commit still uses up the key: the user stays at the unfinished
    // sequence.
    if (!m_validator->recheckLastField() || !applySequence())
        return true;
    // After the commit the count is one higher: entered at 3, the next new sequence starts at slot
    // 4.
    editorIndex() = sequenceCount();
    showCurrentSequence();
    m_validator->moveFocus(m_txtName);
    return true;
}
