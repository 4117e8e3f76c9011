/*
 * Tests the internal error window alone and then through the reporter that shows it. The first
 * test replaces clipboard and desktop service with fakes and reads back what the send button gave
 * them. The second raises an error with the reporter installed: the window runs modally inside
 * that call, a prepared answer closes it, then the end of the program is requested and the
 * exception reaches the caller.
 */
#include "platform/widgets/DialogInternalErrorReporter.h"

#include "platform/ProgramInfo.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeDesktopService.h"
#include "platform/widgets/frmInternalError.h"
#include "sequence/InternalError.h"
#include "sequence/OsVersion.h"
#include "tests/common/modal_answer.h"
#include "tests/common/qstring_printer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace Common_Function;
using tess::test::ModalAnswer;

namespace {

const QString report = QStringLiteral("Tessaline V") + ProgramInfo::versionText()
    + QStringLiteral("\r\nInternal error 1002 in module modProject\r\nIllegal project file version");

// The widgets are found by object name and used at once, so renaming txtErr or a button in the
// form breaks these tests at run time, not when they are built.
QString shownText(QDialog &dialog)
{
    return dialog.findChild<QPlainTextEdit *>(QStringLiteral("txtErr"))->toPlainText();
}

void click(QDialog &dialog, const char *button)
{
    dialog.findChild<QPushButton *>(QLatin1String(button))->click();
}

} // namespace

TEST(frmInternalError, showsTheReportWithTheSystemAndSendsBothWhileStayingOpen)
{
    // Each fake is declared before the object that installs it and so is destroyed after it.
    FakeClipboard clipboard;
    ScopedInstall<ClipboardService> clipboardInstalled(clipboard);
    FakeDesktopService desktop;
    ScopedInstall<DesktopService> desktopInstalled(desktop);
    frmInternalError dialog;
    dialog.errDescription = report;
    dialog.show();

    const QString withSystem
        = report + QStringLiteral("\r\nWindows OS: ") + osVersionText() + QStringLiteral("\r\n");
    EXPECT_EQ(frmInternalError::errorText(report), withSystem);
    // The text widget hands back its lines with a plain newline, so the expected text is
    // converted. Clipboard and mail keep the CRLF pairs.
    EXPECT_EQ(shownText(dialog), QString(withSystem).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tessaline Internal Error"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("labIntErrOccurred"))->text(),
        QStringLiteral("Internal Program Error"));
    auto *send = dialog.findChild<QPushButton *>(QStringLiteral("cmdSendErrorInformation"));
    EXPECT_EQ(send->text(),
        QStringLiteral("Copy error details and send e-mail to ")
            + QString::fromUtf8(ProgramInfo::supportMailAddress));
    EXPECT_TRUE(send->isDefault());

    send->click();
    // The clipboard text starts with a heading that the mail body lacks, as the mail has it in its
    // subject.
    EXPECT_EQ(clipboard.contents[ClipboardFormat::plainText],
        QStringLiteral("Tessaline Internal Error:") + withSystem);
    ASSERT_EQ(desktop.opened.size(), 1u);
    const QUrlQuery mail(desktop.opened[0]);
    EXPECT_EQ(desktop.opened[0].path(), QString::fromUtf8(ProgramInfo::supportMailAddress));
    // FullyDecoded undoes the percent encoding of the link, so spaces and line ends compare as
    // real characters.
    EXPECT_EQ(mail.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        QStringLiteral("Tessaline Internal Error"));
    EXPECT_EQ(mail.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
        withSystem + QStringLiteral("\r\nThank you for reporting the error! The Tessaline Team."));
    EXPECT_TRUE(dialog.isVisible());

    click(dialog, "cmdOK");
    EXPECT_FALSE(dialog.isVisible());
}

// The report is modal until the user exits; then the program is asked to end and the caller
// gets the error.
TEST(DialogInternalErrorReporter, showsTheReportUntilExitThenEndsTheProgram)
{
    int endRequests = 0;
    DialogInternalErrorReporter reporter([&] { ++endRequests; });
    ScopedInstall<InternalErrorReporter> reporterInstalled(reporter);
    QString seen;
    // Starts at -1 so that a window that never appeared cannot pass for one shown with 0 requests.
    int endRequestsWhileShown = -1;
    // Has to be in place before the error is raised, because that call does not return until the
    // window is closed. The click on cmdOK is what lets it go on.
    ModalAnswer exit(QStringLiteral("frmInternalError"), [&](QDialog &dialog) {
        seen = shownText(dialog);
        endRequestsWhileShown = endRequests;
        click(dialog, "cmdOK");
    });

    EXPECT_FALSE(reporter.reported());
    EXPECT_THROW(raiseInternalError(
                     1002, QStringLiteral("Illegal project file version"), QStringLiteral("modProject")),
        InternalErrorException);

    EXPECT_TRUE(exit.answered());
    // Just the start is compared, since the window adds the line about the system after the
    // report.
    EXPECT_TRUE(seen.startsWith(QString(report).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))))
        << seen.toStdString();
    EXPECT_EQ(endRequestsWhileShown, 0);
    EXPECT_EQ(endRequests, 1);
    EXPECT_TRUE(reporter.reported());
}
