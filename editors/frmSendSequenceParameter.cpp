/*
 * Asks the user for a value for each run of wildcards in originalSeq, one run at a time. m_runs
 * keeps the position and the sequence expanded so far; showEvent starts it, presentRun sets up the
 * editor for the current run, and cmdSend_Click hands the value over until takeValue reports the
 * end and the dialog is accepted. originalSeq must therefore be set before the dialog is shown.
 * The edit mode and the clipboard are shared with the other editors through modSequenceManagement:
 * the constructor reads them and the destructor writes the clipboard back.
 */
#include "editors/frmSendSequenceParameter.h"

#include "comm/MdMain.h"
#include "editors/EditModeOptions.h"
#include "editors/EditSequence.h"
#include "platform/HelpTopics.h"
#include "platform/widgets/NamedControls.h"
#include "platform/widgets/Twips.h"
#include "sequence/SequenceClipboard.h"
#include "sequence/modSequenceManagement.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int32_t helpTopic = HelpTopics::wildcardDialog;
constexpr int32_t valueEntryStyle = 1;
constexpr int clientWidth = 6105;
constexpr int clientHeight = 3195;
constexpr int contextGap = 100; // twips between the run and the texts beside it
constexpr int contextHeight = 240;
// Also in twips. The run's label ends at 240 and the editor starts at 600, which leaves 360 for
// the two connecting lines.
constexpr int editorTop = 600;

// The container of the context row and the editor; draws the two lines that tie the run
// (labWildcards) to the editor's upper corners.
class ContextPicture final : public QWidget
{
public:
    using QWidget::QWidget;
    // Both are children of this widget and owned by it through Qt; they stay null until the
    // constructor of the dialog has created them.
    QLabel *run = nullptr;
    QWidget *editor = nullptr;

protected:
    // Draws nothing until a run is shown. Label and editor are both children of this widget, so
    // their geometries are already in its painting coordinates.
    void paintEvent(QPaintEvent *) override
    {
        if (run == nullptr || editor == nullptr || run->text().isEmpty())
            return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect e = editor->geometry();
        const QRect r = run->geometry();
        painter.drawLine(e.topLeft(), r.bottomLeft()); // lineLeft
        painter.drawLine(QPoint(e.right(), e.top()), r.bottomRight()); // lineRight
    }
};

QLabel *label(QWidget *parent, const QString &name, const QString &text, bool bordered)
{
    auto *result = named(new QLabel(text, parent), name);
    if (bordered) {
        result->setFrameShape(QFrame::Panel);
        result->setFrameShadow(QFrame::Sunken);
        result->setAlignment(Qt::AlignCenter);
    }
    return result;
}

// The style hint lets Qt fall back to another monospaced font where Consolas is not installed. The
// size needs the floating-point setter: 9.75 points are 13 pixels at 96 dpi.
QFont contextFont()
{
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(9.75);
    return font;
}

} // namespace

frmSendSequenceParameter::frmSendSequenceParameter(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSendSequenceParameter"));
    setWindowTitle(QStringLiteral("Send Sequence Parameter"));
    const auto px = [this](int twips) { return twipsToPixels(twips, *this); };
    auto *layout = new QVBoxLayout(this);

    auto *numbers = new QHBoxLayout;
    numbers->addWidget(label(this, QStringLiteral("labParNo_0"), QStringLiteral("Parameter No."), false));
    m_labParNo1 = label(this, QStringLiteral("labParNo_1"), QString(), true);
    m_labCharsRequired[0] = label(
        this, QStringLiteral("labCharsRequired_0"), QStringLiteral("Minimum Characters Required"), false);
    m_labCharsRequired[1] = label(this, QStringLiteral("labCharsRequired_1"), QString(), true);
    for (QLabel *box : { m_labParNo1, m_labCharsRequired[1] })
        box->setFixedWidth(px(732));
    numbers->addWidget(m_labParNo1);
    numbers->addStretch(1);
    numbers->addWidget(m_labCharsRequired[0]);
    numbers->addWidget(m_labCharsRequired[1]);
    layout->addLayout(numbers);

    auto *picture = named(new ContextPicture(this), QStringLiteral("Picture1"));
    m_picture1 = picture;
    picture->setFixedSize(px(5895), px(1692));
    // The picture has no layout; its labels are placed by updateParameterDisplay, because their
    // positions depend on the width of the run.
    m_labSequenceBefore = label(picture, QStringLiteral("labSequenceBefore"), QString(), false);
    m_labWildcards = label(picture, QStringLiteral("labWildcards"), QString(), true);
    m_labSequenceAfter = label(picture, QStringLiteral("labSequenceAfter"), QString(), false);
    for (QLabel *context : { m_labSequenceBefore, m_labWildcards, m_labSequenceAfter })
        context->setFont(contextFont());
    m_editSequence1 = named(new EditSequence(picture), QStringLiteral("EditSequence1"));
    m_editSequence1->setGeometry(0, px(editorTop), px(5775), px(1095));
    picture->run = m_labWildcards;
    picture->editor = m_editSequence1;
    layout->addWidget(picture, 0, Qt::AlignHCenter);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cmdSend = named(new QPushButton(QStringLiteral("Send"), this), QStringLiteral("cmdSend"));
    auto *cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    auto *cmdHelp = named(new QPushButton(QStringLiteral("Help"), this), QStringLiteral("cmdHelp"));
    for (QPushButton *button : { m_cmdSend, cmdCancel, cmdHelp }) {
        button->setMinimumWidth(px(1215));
        // Enter is the dialog's own key (see eventFilter), never a default button's.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Takes the larger value in each direction, so larger fonts are not cut off. At 15 twips per
    // pixel the design size is 407 x 213; a size hint of 420 x 200 would give 420 x 213.
    setFixedSize(QSize(px(clientWidth), px(clientHeight)).expandedTo(sizeHint()));

    connect(m_cmdSend, &QPushButton::clicked, this, &frmSendSequenceParameter::cmdSend_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this,
        [] { MdMain::current().showHelp(MdMain::helpContext, helpTopic); });
    connect(m_editSequence1, &EditSequence::sequenceChanged, this,
        &frmSendSequenceParameter::EditSequence1_sequenceChanged);

    m_optionEditMode = EditModeOptions::create(this, nullptr);
    connect(
        m_optionEditMode, &QButtonGroup::idClicked, this, &frmSendSequenceParameter::OptionEditMode_Click);
    // The filter sits on the editor and on the dialog, so Enter is also caught when another
    // control ignores it and passes it up to its parent.
    installEventFilter(this);
    m_editSequence1->installEventFilter(this);

    // Load.
    m_loadingForm = true;
    modSequenceManagement::putClipboardToEditor(*m_editSequence1);
    m_runs.resetState();
    // Checking a button in code does not emit idClicked, so the handler is called by hand to bring
    // the editor into the current mode. m_loadingForm tells switchTo that this is not a user's
    // click.
    if (EditModeOptions::checkCurrent(*m_optionEditMode))
        OptionEditMode_Click(modSequenceManagement::sequenceEditMode);
    m_loadingForm = false;
}

// Runs after Send and after Cancel alike. The editor still exists here, since Qt deletes child
// widgets after this body.
frmSendSequenceParameter::~frmSendSequenceParameter()
{
    modSequenceManagement::getClipboardFromEditor(*m_editSequence1, modSequenceManagement::sequenceEditMode);
}

void frmSendSequenceParameter::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog starts once, when it comes up; activating it again keeps the runs entered.
    if (m_started)
        return;
    m_started = true;
    m_runs.resetState();
    m_runs.nextParameter(originalSeq);
    presentRun();
}

// Prepares the dialog for the run m_runs has moved to, so that move must come first. With two runs
// the button reads "Next >" for the first and "Send" for the second.
void frmSendSequenceParameter::presentRun()
{
    updateParameterDisplay();
    m_cmdSend->setText(m_runs.lastParameter() ? QStringLiteral("Send") : QStringLiteral("Next >"));
    // The previous value is removed before the new maximum is set, so it is not measured against
    // the length of another run.
    m_editSequence1->clearSequence();
    m_editSequence1->setMaxSequenceLength(static_cast<int16_t>(m_runs.runLength()));
    m_editSequence1->setEditorStyle(valueEntryStyle);
    m_editSequence1->focusEditor();
}

// Places the run in the middle and the texts around it. In a picture 393 wide, a run 93 wide
// starts at 150; with a gap of 7, an 80 wide text before it starts at 63 and the text after it at
// 250.
void frmSendSequenceParameter::updateParameterDisplay()
{
    const int32_t representation = modSequenceManagement::sequenceEditMode;
    const auto px = [this](int twips) { return twipsToPixels(twips, *this); };
    m_labParNo1->setText(QString::number(m_runs.parameterCount()));

    m_labWildcards->setText(m_runs.runPart(originalSeq).getClipboardText(representation));
    m_labWildcards->adjustSize();
    m_labWildcards->setFixedHeight(px(contextHeight));
    m_labWildcards->move((m_picture1->width() - m_labWildcards->width()) / 2, 0);

    // This is the expanded sequence, so earlier runs appear with the values entered. A long text
    // runs out of the picture on the left, which keeps the part next to the run visible.
    m_labSequenceBefore->setText(m_runs.expandedSeq().getClipboardText(representation));
    m_labSequenceBefore->adjustSize();
    m_labSequenceBefore->move(m_labWildcards->x() - m_labSequenceBefore->width() - px(contextGap), 0);

    m_labSequenceAfter->setText(m_runs.afterPart(originalSeq).getClipboardText(representation));
    m_labSequenceAfter->adjustSize();
    // QRect::right is the last column inside the label, hence the 1.
    m_labSequenceAfter->move(m_labWildcards->geometry().right() + 1 + px(contextGap), 0);
    // The lines follow the label's corners and must be redrawn after it has moved.
    m_picture1->update();
}

// Sets the Send button and the minimum from the length entered. With a minimum of 2, one character
// leaves the button disabled and both labels red; the second enables it.
void frmSendSequenceParameter::EditSequence1_sequenceChanged()
{
    const bool enough = m_editSequence1->sequenceLength() >= m_runs.runMinimum();
    m_cmdSend->setEnabled(enough);
    m_labCharsRequired[1]->setText(QString::number(m_runs.runMinimum()));
    // The normal colour comes from m_labParNo1, whose palette is not changed here; the labels
    // below may still be red from the last call.
    const QColor color = enough ? m_labParNo1->palette().color(QPalette::WindowText) : QColor(255, 0, 0);
    for (QLabel *required : m_labCharsRequired) {
        QPalette palette = required->palette();
        palette.setColor(QPalette::WindowText, color);
        required->setPalette(palette);
    }
}

// Reached from the button and from Enter in eventFilter. takeValue returns true once no further
// run is left; otherwise the next one is presented.
void frmSendSequenceParameter::cmdSend_Click()
{
    if (m_runs.takeValue(originalSeq, m_editSequence1->sequence()))
        accept();
    else
        presentRun();
}

void frmSendSequenceParameter::OptionEditMode_Click(int index)
{
    EditModeOptions::switchTo(*m_editSequence1, index, m_loadingForm);
    // No run is current while the constructor sets the mode, so there is nothing to display yet.
    // Later the texts are rebuilt in the new representation.
    if (m_runs.runLength() > 0)
        updateParameterDisplay();
}

bool frmSendSequenceParameter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter sends while Send is enabled; otherwise it is the editor's (which ignores it).
        if (enter && m_cmdSend->isEnabled()) {
            // Returning true ends the key press here; passed on, the same Enter could reach the
            // dialog's filter and send a second time.
            cmdSend_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
