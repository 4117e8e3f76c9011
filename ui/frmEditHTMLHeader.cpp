/*
 * Edits the three log templates in text boxes that stand between the user and m_model.
 * loadTemplates copies the model's boxes into the widgets, and cmdOK_Click copies them back before
 * it calls the model's ok(), so typed text stays in the widgets until OK. Back to Default goes the
 * other way: the model changes first and the widgets are filled from it again.
 */
#include "ui/frmEditHTMLHeader.h"

#include "comm/MdMain.h"
#include "platform/HelpTopics.h"
#include "platform/widgets/MaxLengthTextEdit.h"
#include "platform/widgets/NamedControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t helpTopic = HelpTopics::htmlTemplateEditor;
constexpr int boxColumns = 90;

QFont templateFont()
{
    QFont font(QStringLiteral("Consolas"));
    // Where Consolas is not installed, the hint asks for another fixed-width font; templateBox
    // counts its width in columns and relies on that.
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(9.75);
    return font;
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    return named(new QPushButton(text, parent), QLatin1String(name));
}

} // namespace

frmEditHTMLHeader::frmEditHTMLHeader(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEditHTMLHeader"));
    setWindowTitle(QStringLiteral("Customize HTML Output"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        named(new QLabel(QStringLiteral("Customize the templates used for generating HTML log files."), this),
            QStringLiteral("Label1")));
    auto *warning = named(
        new QLabel(QStringLiteral("Recommended for advanced users only!"), this), QStringLiteral("Label2"));
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    layout->addWidget(warning);
    m_txtHeader = templateBox(layout, QStringLiteral("HTML Header Template"), "frameHeader", "txtHeader", 13);
    m_txtFooter = templateBox(layout, QStringLiteral("HTML Footer Template"), "frameFooter", "txtFooter", 5);
    m_txtElement
        = templateBox(layout, QStringLiteral("Data Element Template"), "frameElement", "txtElement", 3);

    auto *buttons = new QHBoxLayout;
    QPushButton *ok = button(QStringLiteral("OK"), "cmdOK", this);
    ok->setDefault(true);
    QPushButton *cancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    QPushButton *defaults = button(QStringLiteral("Back to Default"), "cmdDefault", this);
    QPushButton *help = button(QStringLiteral("Help"), "cmdHelp", this);
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    for (QPushButton *each : { ok, cancel, help })
        buttons->addWidget(each);
    layout->addLayout(buttons);

    connect(ok, &QAbstractButton::clicked, this, &frmEditHTMLHeader::cmdOK_Click);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(defaults, &QAbstractButton::clicked, this, &frmEditHTMLHeader::cmdDefault_Click);
    connect(help, &QAbstractButton::clicked, this,
        [] { MdMain::current().showHelp(MdMain::helpContext, helpTopic); });

    // The model is loaded first, then copied into the boxes, which have to exist by then.
    m_model.loadTemplates();
    loadTemplates();
    setFixedSize(sizeHint());
}

frmEditHTMLHeader::~frmEditHTMLHeader() = default;

MaxLengthTextEdit *frmEditHTMLHeader::templateBox(
    QLayout *layout, const QString &title, const char *frameName, const char *name, int lines)
{
    auto *frame = named(new QGroupBox(title, this), QLatin1String(frameName));
    auto *box = named(new MaxLengthTextEdit(HtmlTemplateEditorModel::maxLength, frame), QLatin1String(name));
    box->setFont(templateFont());
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of entering a tab character, so the keyboard can
    // leave the box.
    box->setTabChangesFocus(true);
    const QFontMetrics metrics(box->font());
    const int frameExtra = 2 * box->frameWidth() + 8;
    box->setFixedSize(metrics.horizontalAdvance(QLatin1Char('M')) * boxColumns + frameExtra,
        metrics.lineSpacing() * lines + frameExtra);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(box);
    layout->addWidget(frame);
    return box;
}

void frmEditHTMLHeader::loadTemplates()
{
    m_txtHeader->setText(m_model.boxes.header);
    m_txtFooter->setText(m_model.boxes.footer);
    m_txtElement->setText(m_model.boxes.element);
}

void frmEditHTMLHeader::cmdOK_Click()
{
    // Assigned by position, so header, footer, element must stay in the order the model's type
    // expects. It comes before ok(), which has only the model to work on and not the widgets.
    m_model.boxes = { m_txtHeader->text(), m_txtFooter->text(), m_txtElement->text() };
    m_model.ok();
    accept();
}

void frmEditHTMLHeader::cmdDefault_Click()
{
    // Replaces the text of all three boxes, unsaved edits included. The dialog stays open, and its
    // Cancel has no step that brings the former templates back.
    m_model.backToDefault();
    loadTemplates();
}
