/*
 * Builds the internal error dialog and keeps its report text current. The caller fills
 * errDescription; when the dialog is shown or activated, event() composes the full report into
 * m_errorText and puts it into the text box. The send button works from m_errorText, so clipboard
 * and mail carry the text last shown. The exit button accepts the dialog, which closes it.
 */
#include "platform/widgets/frmInternalError.h"

#include "platform/ProgramInfo.h"
#include "platform/widgets/NamedControls.h"
#include "platform/widgets/Twips.h"
#include "sequence/ClipboardFunctions.h"
#include "sequence/OsVersion.h"
#include "sequence/ShellFunctions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The report is kept with these line breaks for clipboard and mail; the text box gets plain line
// feeds instead.
const QString lineBreak = QStringLiteral("\r\n");
// At 96 dots per inch the client area is 5055 * 96 / 1440 = 337 by 4815 * 96 / 1440 = 321 pixels.
constexpr int clientWidthTwips = 5055;
constexpr int clientHeightTwips = 4815;

QString supportAddress()
{
    return QString::fromUtf8(ProgramInfo::supportMailAddress);
}

} // namespace

// Creates the controls as children of the dialog, which deletes them with itself. The report box
// stays empty here, as errDescription is set after construction.
frmInternalError::frmInternalError(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmInternalError"));
    setWindowTitle(QStringLiteral("Tessaline Internal Error"));

    auto *picture = named(new QLabel(this), QStringLiteral("Picture1"));
    // The style decides the size and look of the icon, so it matches the message boxes of the
    // desktop.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
    picture->setAlignment(Qt::AlignTop);
    auto *heading = named(
        new QLabel(QStringLiteral("Internal Program Error"), this), QStringLiteral("labIntErrOccurred"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *intro = named(
        new QLabel(QStringLiteral("The following internal error causes Tessaline to terminate:"), this),
        QStringLiteral("Label1"));
    intro->setWordWrap(true);
    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    auto *headingTexts = new QVBoxLayout;
    headingTexts->addWidget(heading);
    headingTexts->addWidget(intro);
    top->addLayout(headingTexts, 1);

    m_txtErr = named(new QPlainTextEdit(this), QStringLiteral("txtErr"));
    m_txtErr->setReadOnly(true);
    // The button colour as background shows that the report cannot be edited; its text can still
    // be selected.
    QPalette buttonFace = m_txtErr->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    m_txtErr->setPalette(buttonFace);

    auto *request
        = named(new QLabel(QStringLiteral("To assist us in finding and fixing this problem, we would "
                                          "appreciate if you could send us the above error message by "
                                          "E-Mail. We will try to solve your issue as soon as possible."),
                    this),
            QStringLiteral("Label2"));
    request->setWordWrap(true);

    auto *send = named(
        new QPushButton(QStringLiteral("Copy error details and send e-mail to ") + supportAddress(), this),
        QStringLiteral("cmdSendErrorInformation"));
    // Enter triggers sending when the dialog opens.
    send->setDefault(true);
    auto *exit = named(new QPushButton(QStringLiteral("Exit Tessaline"), this), QStringLiteral("cmdOK"));
    // Push buttons in a dialog are auto-default, so without this the exit button would take over
    // Enter as soon as it had the focus.
    exit->setAutoDefault(false);
    connect(send, &QPushButton::clicked, this, &frmInternalError::cmdSendErrorInformation_Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The stretch factor gives spare height to the report rather than to the labels and buttons.
    layout->addWidget(m_txtErr, 1);
    layout->addWidget(request);
    layout->addWidget(send);
    auto *exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(exit);
    layout->addLayout(exitRow);
    // Comes after the layout is filled, and converts with the dialog's own resolution.
    resize(twipsToPixels(clientWidthTwips, *this), twipsToPixels(clientHeightTwips, *this));
}

// Ends with a line break, which the mail text builds on.
QString frmInternalError::errorText(const QString &errDescription)
{
    return errDescription + lineBreak + QStringLiteral("Windows OS: ") + Common_Function::osVersionText()
        + lineBreak;
}

// Each time the dialog becomes the active window, as the report may have changed meanwhile.
bool frmInternalError::event(QEvent *event)
{
    // Show is handled as well as activation, so the report is there even when the window opens
    // without becoming active.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        m_errorText = errorText(errDescription);
        // replace() changes the string it is called on, so it works on a copy and m_errorText
        // keeps its CR LF.
        m_txtErr->setPlainText(QString(m_errorText).replace(lineBreak, QStringLiteral("\n")));
    }
    return QDialog::event(event);
}

// The dialog stays open: the user may still want to read the report or exit.
void frmInternalError::cmdSendErrorInformation_Click()
{
    Common_Function::clipboardClear();
    Common_Function::clipboardSetText(
        QStringLiteral("Tessaline Internal Error:") + m_errorText, Common_Function::clipboardFormatText);
    // The report already ends with a line break, so the added one leaves an empty line before the
    // thanks.
    Common_Function::openMailTo(supportAddress(), QStringLiteral("Tessaline Internal Error"),
        m_errorText + lineBreak + QStringLiteral("Thank you for reporting the error! The Tessaline Team."));
}
