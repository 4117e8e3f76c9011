/*
 * Runs a non-modal search dialog with three tabs whose Find Next buttons all end in
 * findInCommWindow. The constructor builds the widgets, connects them and then lets Form_Load fill
 * them. FindDialogState carries the user's choices from one dialog to the next: Form_Load reads
 * it, tbsFind_Click writes the tab at once, and closeDialog writes the picks and the typed
 * sequence. The visible flag and the editor's clipboard are set up in Form_Load and handed back in
 * Form_Unload, which is reached from closeEvent or the destructor.
 */
#include "ui/frmFind.h"

#include "comm/MdMain.h"
#include "display/CommWindows.h"
#include "editors/EditSequence.h"
#include "platform/HelpTopics.h"
#include "platform/MessageBoxService.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/ClSequence.h"
#include "sequence/MainWindowServices.h"
#include "sequence/SequenceClipboard.h"
#include "sequence/modSequenceManagement.h"
#include "sequence/modShortcutManagement.h"
#include "ui/FindDialogState.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>

namespace {

constexpr int32_t helpTopic = HelpTopics::findDialog;
constexpr int32_t sequenceEditorStyle = 2;

QPushButton *findNextButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(QStringLiteral("Find &Next"), parent);
    button->setObjectName(name);
    // Stays off until a pick or a typed sequence gives something to find.
    button->setEnabled(false);
    return button;
}

// "---", then the names of the sequences in list order.
template <class Record> void fillPicks(QComboBox &box, const std::vector<Record> &list, int16_t count)
{
    // The placeholder takes index 0, so list entry i stands at i + 1; the Find Next handlers
    // subtract 1 again. count must not exceed the size of list.
    box.addItem(QStringLiteral("---"));
    for (int16_t i = 0; i < count; ++i)
        box.addItem(list[static_cast<std::size_t>(i)].name);
}

} // namespace

frmFind::frmFind(CommWindows &windows, FindDialogState &state, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_windows(windows)
    , m_state(state)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find Sequence In Communication Window"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);

    m_tbsFind = new QTabBar(this);
    m_tbsFind->setObjectName(QStringLiteral("tbsFind"));
    m_tbsFind->setExpanding(false);
    m_tbsFind->setDrawBase(false);
    // The order must match that of the pages added to m_pages, because tbsFind_Click uses the
    // tab's index as the page's, and that of the tab numbers kept in FindDialogState.
    const std::array<std::pair<const char *, const char *>, 3> tabs = { {
        { "Send Sequence", "Find a send sequence" },
        { "Receive Sequence", "Find a receive sequence" },
        { "User defined sequence", "Find a custom sequence" },
    } };
    for (const auto &[caption, tip] : tabs)
        m_tbsFind->setTabToolTip(m_tbsFind->addTab(QLatin1String(caption)), QLatin1String(tip));
    layout->addWidget(m_tbsFind);

    m_pages = new QStackedWidget(this);
    m_pages->setFrameShape(QFrame::StyledPanel);
    m_comboSend = new QComboBox(this);
    m_comboSend->setObjectName(QStringLiteral("ComboSend"));
    m_cmdFindSendSequence = findNextButton(this, QStringLiteral("cmdFindSendSequence"));
    m_pages->addWidget(
        makePage(0, QStringLiteral("Find the following Send Sequence in the communication window"),
            m_comboSend, m_cmdFindSendSequence));
    m_comboReceive = new QComboBox(this);
    m_comboReceive->setObjectName(QStringLiteral("ComboReceive"));
    m_cmdFindReceiveSequence = findNextButton(this, QStringLiteral("cmdFindReceiveSequence"));
    m_pages->addWidget(
        makePage(1, QStringLiteral("Find the following Receive Sequence in the communication window"),
            m_comboReceive, m_cmdFindReceiveSequence));
    m_cmdFindDefinedSequence = findNextButton(this, QStringLiteral("cmdFindDefinedSequence"));
    m_pages->addWidget(makePage(2, QStringLiteral("Find the following sequence"), makeUserDefinedContent(),
        m_cmdFindDefinedSequence));
    layout->addWidget(m_pages);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_tbsFind, &QTabBar::currentChanged, this, &frmFind::tbsFind_Click);
    connect(m_comboSend, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_cmdFindSendSequence->setEnabled(index > 0); });
    connect(m_comboReceive, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_cmdFindReceiveSequence->setEnabled(index > 0); });
    connect(m_cmdFindSendSequence, &QPushButton::clicked, this, [this] {
        // The names were read when the dialog opened, so the index is checked against the present
        // count: pick 3 means entry 2, and nothing is searched once only two sequences are left.
        const int index = m_comboSend->currentIndex() - 1;
        if (index >= 0 && index < modSequenceManagement::sendSeqCount)
            findInCommWindow(modSequenceManagement::sendSeqList[static_cast<std::size_t>(index)].sequence,
                QStringLiteral("send sequence"));
    });
    connect(m_cmdFindReceiveSequence, &QPushButton::clicked, this, [this] {
        const int index = m_comboReceive->currentIndex() - 1;
        if (index >= 0 && index < modSequenceManagement::receiveSeqCount)
            findInCommWindow(modSequenceManagement::receiveSeqList[static_cast<std::size_t>(index)].sequence,
                QStringLiteral("receive sequence"));
    });
    connect(m_cmdFindDefinedSequence, &QPushButton::clicked, this, [this] {
        std::vector<SequenceElement> elements;
        m_editSequence1->getSequence(elements);
        ClSequence sequence;
        sequence.setSequence(elements);
        findInCommWindow(sequence, QStringLiteral("user defined sequence"));
    });
    connect(m_editSequence1, &EditSequence::sequenceChanged, this, &frmFind::EditSequence1_sequenceChanged);
    // idClicked comes from a click only, not from setChecked, so Form_Load sets the editor's mode
    // itself.
    connect(m_optionEditMode, &QButtonGroup::idClicked, this,
        [this](int index) { m_editSequence1->setEditMode(static_cast<int16_t>(index)); });

    // Comes after the connects, so that restoring a pick in a combo box enables its Find Next
    // button.
    Form_Load();
}

// A page of the tab strip: its caption, its content, and Find Next, Cancel and Help.
QWidget *frmFind::makePage(int index, const QString &caption, QWidget *content, QPushButton *findNext)
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("picOptions_%1").arg(index));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(caption, page));
    layout->addWidget(content);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), page);
    cancel->setObjectName(QStringLiteral("CmdCancel_%1").arg(index));
    auto *help = new QPushButton(QStringLiteral("Help"), page);
    help->setObjectName(QStringLiteral("cmdHelp_%1").arg(index));
    for (QPushButton *button : { findNext, cancel, help }) {
        button->setParent(page);
        buttons->addWidget(button);
    }
    layout->addStretch(1);
    layout->addLayout(buttons);
    // Goes to closeDialog and not to close(), which would leave the picks unsaved.
    connect(cancel, &QPushButton::clicked, this, &frmFind::closeDialog);
    connect(help, &QPushButton::clicked, this,
        [] { MdMain::current().showHelp(MdMain::helpContext, helpTopic); });
    return page;
}

// The edit-mode options above the sequence editor.
QWidget *frmFind::makeUserDefinedContent()
{
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *modes = new QHBoxLayout;
    modes->addWidget(new QLabel(QStringLiteral("Edit Mode"), content));
    m_optionEditMode = new QButtonGroup(this);
    // The position is the button's id, which goes to setEditMode unchanged and is also what
    // commTabIndex selects in Form_Load.
    const char *const names[] = { "ASCII", "HEX", "Decimal", "Binary" };
    for (int index = 0; index < 4; ++index) {
        auto *option = new QRadioButton(QLatin1String(names[index]), content);
        option->setObjectName(QStringLiteral("OptionEditMode_%1").arg(index));
        m_optionEditMode->addButton(option, index);
        modes->addWidget(option);
    }
    modes->addStretch(1);
    layout->addLayout(modes);
    m_editSequence1 = new EditSequence(content);
    m_editSequence1->setObjectName(QStringLiteral("EditSequence1"));
    m_editSequence1->setMinimumSize(420, 90);
    layout->addWidget(m_editSequence1);
    return content;
}

void frmFind::Form_Load()
{
    MainWindowServices::current().setNonmodalFindFormVisible(true);
    m_editSequence1->setSpecialCharactersAllowed(QStringLiteral("R?#"));
    m_editSequence1->setMaxSequenceLength(static_cast<int16_t>(ProgramSettings::maximumSequenceLen));
    m_editSequence1->setEditorStyle(sequenceEditorStyle);
    modSequenceManagement::putClipboardToEditor(*m_editSequence1);

    ClSequence selected;
    // A selection takes the place of the remembered sequence and brings the user-defined tab to
    // the front.
    if (m_windows.commWindowGetSelectedSequence(selected)) {
        std::vector<SequenceElement> elements = selected.IntSequence();
        // The element vector has one entry more than the sequence is long: five elements need six
        // entries.
        elements.resize(static_cast<std::size_t>(selected.size()) + 1);
        m_state.userDefinedSequence = std::move(elements);
        m_state.lastFindTab = FindDialogState::userDefinedTab;
    }
    const int tab = m_state.lastFindTab == 1 || m_state.lastFindTab == 2 ? m_state.lastFindTab : 0;
    m_tbsFind->setCurrentIndex(tab);
    // setCurrentIndex sends no signal when the tab is already current, as tab 0 is in a new strip,
    // so the page is set directly; after a signal this call just repeats the same values.
    tbsFind_Click(tab);

    // Clamped because button() returns null for an unknown id: a setting of 7 becomes 3, the
    // Binary button.
    const int representation = std::clamp(ProgramSettings::commTabIndex, 0, 3);
    m_optionEditMode->button(representation)->setChecked(true);
    m_editSequence1->setEditMode(static_cast<int16_t>(representation));
    m_editSequence1->setShortcuts(
        modShortcutManagement::shortcutsToString(modShortcutManagement::controlCharShortcutTable()));

    fillPicks(*m_comboSend, modSequenceManagement::sendSeqList, modSequenceManagement::sendSeqCount);
    fillPicks(*m_comboReceive, modSequenceManagement::receiveSeqList, modSequenceManagement::receiveSeqCount);
    // With the placeholder the box has count + 1 items, so a pick equal to the count is still
    // valid: of four sequences, pick 4 is the last, and 5 falls back to the placeholder.
    m_comboSend->setCurrentIndex(m_state.lastSendSequencePick <= modSequenceManagement::sendSeqCount
            ? m_state.lastSendSequencePick
            : 0);
    m_comboReceive->setCurrentIndex(m_state.lastReceiveSequencePick <= modSequenceManagement::receiveSeqCount
            ? m_state.lastReceiveSequencePick
            : 0);

    m_editSequence1->setSequence(m_state.userDefinedSequence);
    // A size of 0 or 1 means an empty sequence, given the extra entry in the vector.
    m_cmdFindDefinedSequence->setEnabled(m_state.userDefinedSequence.size() > 1);
}

void frmFind::closeDialog()
{
    // The state is stored before close(), which runs Form_Unload and leads to the dialog's
    // deletion. A current index of -1, no item, is stored as the placeholder 0.
    m_editSequence1->getSequence(m_state.userDefinedSequence);
    m_state.lastSendSequencePick = static_cast<int16_t>(std::max(m_comboSend->currentIndex(), 0));
    m_state.lastReceiveSequencePick = static_cast<int16_t>(std::max(m_comboReceive->currentIndex(), 0));
    close();
}

frmFind::~frmFind()
{
    // Covers destruction without a close, such as by the owner; after a close, m_unloaded makes it
    // do nothing. The child widgets still exist at this point, so Form_Unload may use the editor.
    Form_Unload();
}

// Escape is Cancel.
void frmFind::reject()
{
    closeDialog();
}

void frmFind::closeEvent(QCloseEvent *event)
{
    // The event is not passed to QDialog::closeEvent, which calls reject(); that would lead to
    // closeDialog and so into close() again. The close box therefore stores no picks.
    Form_Unload();
    event->accept();
}

// Runs once, however the dialog closes (Cancel, the close box, the main window).
void frmFind::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Counterpart of putClipboardToEditor in Form_Load; it takes the editor, so it has to run
    // while that exists.
    modSequenceManagement::getClipboardFromEditor(*m_editSequence1, modSequenceManagement::sequenceEditMode);
    MainWindowServices::current().setNonmodalFindFormVisible(false);
}

void frmFind::tbsFind_Click(int tab)
{
    // Stored at each change, so the tab is remembered even when the dialog is not closed through
    // closeDialog.
    m_state.lastFindTab = tab;
    m_pages->setCurrentIndex(tab);
}

void frmFind::EditSequence1_sequenceChanged()
{
    m_cmdFindDefinedSequence->setEnabled(m_editSequence1->sequenceLength() > 0);
}

void frmFind::findInCommWindow(const ClSequence &sequence, const QString &name)
{
    // A match needs no message, and the dialog stays open for the next search.
    if (m_windows.findSequence(sequence))
        return;
    MessageBoxRequest box;
    box.text = QStringLiteral("Finished searching for ") + name;
    box.icon = MsgBoxIcon::exclamation;
    box.title = windowTitle();
    MessageBoxService::current().show(box);
}
