/*
 * Shows a list of first steps as radio buttons and carries out the chosen one on Continue. The
 * constructor makes one row per entry of a table, whose choice value is also the button's id.
 * cmdContinue_Click() switches on that id: the samples are opened through openSample() with a help
 * topic after it, while browsing and opening a project have their own calls. The dialog is hidden
 * before the step runs and accepted after it.
 */
#include "ui/frmWelcome.h"

#include "comm/MdMain.h"
#include "platform/DesktopService.h"
#include "platform/HelpTopics.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgramInfo.h"
#include "platform/widgets/NamedControls.h"
#include "platform/widgets/Twips.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"
#include "sequence/PathHelpers.h"
#include "sequence/ShellFunctions.h"
#include "ui/ProjectCommands.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Smallest size of the dialog and the side of a picture. At 96 dpi, with 15 twips to a pixel, they
// are 411 by 358 pixels and 32 pixels.
constexpr int clientWidthTwips = 6165;
constexpr int clientHeightTwips = 5370;
constexpr int pictureTwips = 480;

// One row of the dialog: the id of its radio button, the text beside it and the style's picture
// for it.
struct Offer
{
    frmWelcome::Choice choice;
    const char *caption;
    QStyle::StandardPixmap picture;
};

// The order here is the order on screen. The ids have gaps (0, 1, 4, 5, 6), so the constructor
// counts the grid rows separately. A new entry also needs a case in cmdContinue_Click(); without
// one, Continue would just close the dialog.
const Offer offers[] = {
    { frmWelcome::modemSample,
        "Open a sample / demo project for sending test commands to a standard analog modem",
        QStyle::SP_DriveNetIcon },
    { frmWelcome::pingPongSample,
        "Open a sample / demo project and learn how to react to a specific data sequence received and send "
        "out "
        "new data",
        QStyle::SP_BrowserReload },
    { frmWelcome::exploreSamples, "Explore the examples from the Tessaline Samples folder ",
        QStyle::SP_DirOpenIcon },
    { frmWelcome::openExisting, "Open an existing Tessaline project (.ptp) file",
        QStyle::SP_DialogOpenButton },
    { frmWelcome::blankProject, "Start with a blank project / blank script", QStyle::SP_FileIcon },
};

// Opens a sample project after the save question, with the communication stopped. A sample is
// for learning the program itself: it never points at a script of the scripting edition.
void openSample(const QString &path)
{
    // The question comes before the stop, so that a refusal leaves both the current project and
    // its communication as they are.
    if (!ProjectCommands::VerifyIfSaveActualProject())
        return;
    MainWindowServices::current().execUserStop();
    ProgramSettings::openProject(path, false, false);
}

} // namespace

frmWelcome::frmWelcome(QWidget *owner)
    : QDialog(owner,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowTitle(QStringLiteral("Welcome to ") + MdMain::productName());

    auto *welcome
        = named(new QLabel(QStringLiteral("Welcome to Tessaline RS232 Terminal / RS232 Monitor. Choose "
                                          "from the following options and start discovering some basic "
                                          "functions and features."),
                    this),
            QStringLiteral("lblWelcome_0"));
    welcome->setWordWrap(true);

    m_optAction = new QButtonGroup(this);
    auto *choices = new QGridLayout;
    const int pictureSide = twipsToPixels(pictureTwips, *this);
    int row = 0;
    for (const Offer &offer : offers) {
        auto *picture = named(new QLabel(this), QStringLiteral("Image1_%1").arg(offer.choice));
        // The style has some pictures only in smaller sizes; all are shown alike.
        picture->setPixmap(
            style()
                ->standardIcon(offer.picture, nullptr, this)
                .pixmap(pictureSide)
                .scaled(pictureSide, pictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        auto *option = named(new QRadioButton(QString::fromUtf8(offer.caption), this),
            QStringLiteral("optAction_%1").arg(offer.choice));
        m_optAction->addButton(option, offer.choice);
        choices->addWidget(picture, row, 0);
        choices->addWidget(option, row, 1);
        ++row;
    }
    choices->setColumnStretch(1, 1);
    // Possible only after the loop has added the button, as button() returns null for an unknown
    // id. The preselected choice is the one that starts no action, so pressing Enter at once
    // changes no project.
    m_optAction->button(blankProject)->setChecked(true);

    m_chkSkipNextTime
        = named(new QCheckBox(QStringLiteral("Do not show this dialog again in the future"), this),
            QStringLiteral("chkSkipNextTime"));
    auto *continueButton
        = named(new QPushButton(QStringLiteral("Continue"), this), QStringLiteral("cmdContinue"));
    // As the default button it is clicked by Enter.
    continueButton->setDefault(true);
    connect(continueButton, &QPushButton::clicked, this, &frmWelcome::cmdContinue_Click);
    auto *skipRow = new QHBoxLayout;
    skipRow->addWidget(m_chkSkipNextTime, 1);
    skipRow->addWidget(continueButton);

    auto *line = named(new QFrame(this), QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    const QString home = QString::fromUtf8(ProgramInfo::productWebAddress);
    const QString support = QString::fromUtf8(ProgramInfo::supportMailAddress);
    auto *web = linkLabel(home, QStringLiteral("labWeb"), this);
    // The address is captured by value, because the link is clicked long after this constructor's
    // locals are gone. The mail link below does the same.
    connect(web, &QLabel::linkActivated, this, [home] { Common_Function::shellOpen(home); });
    auto *email = linkLabel(support, QStringLiteral("labEmail"), this);
    connect(email, &QLabel::linkActivated, this,
        [support] { Common_Function::openMailTo(support, QString(), QString()); });
    auto *contact = new QHBoxLayout;
    contact->addWidget(web);
    contact->addStretch(1);
    contact->addWidget(named(new QLabel(QStringLiteral("E-Mail to:"), this), QStringLiteral("lblEmailTo")));
    contact->addWidget(email);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(welcome);
    layout->addSpacing(twipsToPixels(120, *this));
    layout->addLayout(choices);
    layout->addStretch(1);
    layout->addLayout(skipRow);
    layout->addWidget(line);
    layout->addLayout(contact);
    // Takes the larger value in each direction: a hint of 450 by 300 pixels at 96 dpi becomes 450
    // by 358, so long texts can widen the dialog but short ones never shrink it below the minimum.
    setFixedSize(sizeHint().expandedTo(
        QSize(twipsToPixels(clientWidthTwips, *this), twipsToPixels(clientHeightTwips, *this))));
}

QString frmWelcome::samplesFolder()
{
    return Common_Function::appPathWithSlash() + QStringLiteral("Samples/");
}

void frmWelcome::cmdContinue_Click()
{
    if (m_chkSkipNextTime->isChecked())
        ProgramSettings::skipWelcomeScreen = true;
    // Takes the welcome window off the screen before the save question, file dialog or help of the
    // chosen step appears.
    hide();
    // Only the two sample choices fill these in; for the others both steps after the switch are
    // skipped.
    QString sample;
    int32_t topic = 0;
    switch (m_optAction->checkedId()) {
    case modemSample:
        sample = QStringLiteral("ModemDiagnostics.ptp");
        topic = HelpTopics::modemSample;
        break;
    case pingPongSample:
        sample = QStringLiteral("PingPong.ptp");
        topic = HelpTopics::pingPongSample;
        break;
    case exploreSamples:
        exploreSamplesFolder();
        break;
    case openExisting:
        ProjectCommands::execOpenProjectDialog(samplesFolder(), false);
        break;
    // The blank project ends here: nothing is opened and the current project stays.
    default:
        break;
    }
    // samplesFolder() ends in a slash, so the file name can be appended directly, as in
    // "Samples/PingPong.ptp".
    if (!sample.isEmpty())
        openSample(samplesFolder() + sample);
    if (topic != 0)
        MdMain::current().showHelp(MdMain::helpContext, topic);
    // Under exec(), hide() has already told the event loop to end, but exec() returns only after
    // this handler does, so the accepted result is still set in time.
    accept();
}

// The desktop's file manager on the folder; where none could open it, the user learns where
// the examples are.
void frmWelcome::exploreSamplesFolder()
{
    const QString folder = samplesFolder();
    if (DesktopService::current().openUrl(QUrl::fromLocalFile(folder)))
        return;
    MessageBoxRequest box;
    box.text = QStringLiteral("No file manager could open the Samples folder. The examples are in:");
    // cleanPath() drops the trailing slash and the separators become the platform's: on Windows
    // "C:/Tools/Samples/" is shown as "C:\Tools\Samples".
    box.wholeLine = QDir::toNativeSeparators(QDir::cleanPath(folder));
    box.icon = MsgBoxIcon::information;
    MessageBoxService::current().show(box);
}

// Esc chooses Continue, as Enter does.
void frmWelcome::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Esc with reject(), which passes over both the skip flag and the chosen
    // step. Esc with a modifier key still goes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdContinue_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
