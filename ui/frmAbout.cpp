/*
 * Builds the whole About dialog in its constructor, as a picture with texts beside it, a column of
 * links, and a bottom row with two addresses and OK. Web links open their target through
 * shellOpen; the mail link goes to labEmail_Click, because its message also carries the
 * configuration summary. The summary is asked for twice: once for the label when the dialog is
 * built, and again when the mail link is clicked.
 */
#include "ui/frmAbout.h"

#include "comm/MdMain.h"
#include "platform/ProgramInfo.h"
#include "platform/widgets/NamedControls.h"
#include "platform/widgets/Twips.h"
#include "sequence/ShellFunctions.h"
#include "ui/ProductPicture.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Least size of the dialog's inside. A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel:
// 418 x 354 pixels here and 64 for the picture.
constexpr int clientWidthTwips = 6270;
constexpr int clientHeightTwips = 5310;
constexpr int pictureTwips = 960;

QLabel *text(const QString &content, const QString &name, QWidget *parent)
{
    auto *label = named(new QLabel(content, parent), name);
    // Without wrapping, the longest sentence would set the width of the dialog, whose size comes
    // from its size hint.
    label->setWordWrap(true);
    return label;
}

// A link that shows the address it opens.
QLabel *webLink(const QString &target, const QString &name, QWidget *parent)
{
    QLabel *link = linkLabel(target, name, parent);
    // target is captured by copy, since the reference parameter is gone when the click comes; with
    // parent as context the connection ends with the dialog.
    QObject::connect(link, &QLabel::linkActivated, parent, [target] { Common_Function::shellOpen(target); });
    return link;
}

} // namespace

frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Tessaline"));

    auto *picture = named(new QLabel(this), QStringLiteral("imgTessaline"));
    picture->setPixmap(ProductPicture::draw(twipsToPixels(pictureTwips, *this)));
    picture->setAlignment(Qt::AlignTop);

    auto *title = named(new QLabel(MdMain::productName(), this), QStringLiteral("lblTitle"));
    QFont titleFont = title->font();
    // Scales the default font by 11.25 / 9 = 1.25, so 9 points become 11.25 and another base size
    // keeps the same proportion.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 11.25 / 9);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(named(new QLabel(MdMain::versionString(), this), QStringLiteral("lblVersion")));
    texts->addWidget(text(QStringLiteral("A development tool for serial communication protocols. "),
        QStringLiteral("lblDescription"), this));
    texts->addWidget(text(QStringLiteral("Copyright \u00a9 2026 the Tessaline developers."),
        QStringLiteral("lblCopyright"), this));
    texts->addWidget(
        text(QStringLiteral("This program comes without any warranty. Check your settings before "
                            "you connect it to equipment in service."),
            QStringLiteral("lblWarranty"), this));
    auto *configuration = text(
        MdMain::current().configurationSummary(false).trimmed(), QStringLiteral("lblConfiguration"), this);
    configuration->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(configuration);
    auto *head = new QHBoxLayout;
    head->addWidget(picture);
    head->addLayout(texts, 1);

    // One column: captions in rows 0 and 2, each with its link in the row below.
    auto *links = new QGridLayout;
    links->addWidget(
        text(QStringLiteral("Do more with Tessaline Scripting -"), QStringLiteral("labDoMore"), this), 0, 0);
    links->addWidget(
        webLink(QString::fromUtf8(ProgramInfo::upgradeWebAddress), QStringLiteral("labWebUpgrade"), this), 1,
        0);
    links->addWidget(
        text(QStringLiteral("Free updates and other news on Tessaline -"), QStringLiteral("labDlNews"), this),
        2, 0);
    links->addWidget(webLink(ProgramInfo::newsWebAddress(), QStringLiteral("labWebNews"), this), 3, 0);

    auto *line = named(new QFrame(this), QStringLiteral("Line1_1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *email
        = linkLabel(QString::fromUtf8(ProgramInfo::supportMailAddress), QStringLiteral("labEmail"), this);
    connect(email, &QLabel::linkActivated, this, &frmAbout::labEmail_Click);
    auto *ok = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    ok->setDefault(true);
    // Esc closes the dialog as OK does.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    auto *addresses = new QVBoxLayout;
    addresses->addWidget(
        webLink(QString::fromUtf8(ProgramInfo::productWebAddress), QStringLiteral("labWeb"), this));
    addresses->addWidget(email);
    bottom->addLayout(addresses, 1);
    bottom->addWidget(ok, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addSpacing(twipsToPixels(120, *this));
    layout->addLayout(links);
    // Takes up height beyond what the contents need, which keeps the rule and the bottom row at
    // the lower edge.
    layout->addStretch(1);
    layout->addWidget(line);
    layout->addLayout(bottom);
    // Has to follow the filling of the layout, as the hint is computed from it. expandedTo takes
    // the larger value per direction: a hint of 400 x 380 against 418 x 354 gives 418 x 380.
    setFixedSize(sizeHint().expandedTo(
        QSize(twipsToPixels(clientWidthTwips, *this), twipsToPixels(clientHeightTwips, *this))));
}

void frmAbout::labEmail_Click()
{
    Common_Function::openMailTo(QString::fromUtf8(ProgramInfo::supportMailAddress), QString(),
        QStringLiteral("My Tessaline configuration is: ") + MdMain::current().configurationSummary(false));
}
