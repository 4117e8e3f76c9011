/*
 * Checks the About box from two sides. One fixture builds the dialog directly over a fake desktop
 * service, which records the addresses opened instead of launching anything, and the tests compare
 * labels, links and keys with what ProgramInfo and MdMain report. The other fixture goes through
 * the main window's Help action to check ownership.
 */
#include "comm/MdMain.h"
#include "platform/DesktopService.h"
#include "platform/ProgramInfo.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeDesktopService.h"
#include "tests/common/modal_answer.h"
#include "tests/common/qstring_printer.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/frmAbout.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

class AboutDialog : public testing::Test
{
protected:
    QLabel *label(const char *name) const { return dialog.findChild<QLabel *>(QLatin1String(name)); }

    FakeDesktopService desktop;
    // Declared between the fake and the dialog: the fake is in place before the dialog is built,
    // and stays until the dialog is destroyed, since members go in reverse order.
    ScopedInstall<DesktopService> installedDesktop { desktop };
    frmAbout dialog { nullptr };
};

class AboutFromTheMenu : public uitest::LoadedMainWindow
{
};

} // namespace

TEST_F(AboutDialog, showsProductVersionAndConfiguration)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Tessaline"));
    EXPECT_EQ(label("lblTitle")->text(), QStringLiteral("Tessaline"));
    EXPECT_EQ(label("lblVersion")->text(), QStringLiteral("V") + ProgramInfo::versionText());
    EXPECT_EQ(label("lblDescription")->text(),
        QStringLiteral("A development tool for serial communication protocols. "));
    // The label shows the summary trimmed, while the mail body below carries it untrimmed.
    EXPECT_EQ(label("lblConfiguration")->text(), MdMain::current().configurationSummary(false).trimmed());
    EXPECT_FALSE(label("imgTessaline")->pixmap().isNull());
    EXPECT_TRUE(label("labWeb")->text().contains(QString::fromUtf8(ProgramInfo::productWebAddress)));
}

TEST_F(AboutDialog, linksOpenThePagesAndTheMailCarriesTheConfiguration)
{
    // The signal is emitted directly with a dummy "#", so the address opened must depend on the
    // label and not on the link text. The order here fixes the indexes checked below.
    for (const char *link : { "labWebUpgrade", "labWebNews", "labWeb", "labEmail" })
        emit label(link)->linkActivated(QStringLiteral("#"));

    ASSERT_EQ(desktop.opened.size(), 4u);
    EXPECT_EQ(desktop.opened[0], QUrl(QString::fromUtf8(ProgramInfo::upgradeWebAddress)));
    EXPECT_EQ(desktop.opened[1], QUrl(ProgramInfo::newsWebAddress()));
    EXPECT_EQ(desktop.opened[2], QUrl(QString::fromUtf8(ProgramInfo::productWebAddress)));
    const QUrl mail = desktop.opened[3];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QString::fromUtf8(ProgramInfo::supportMailAddress));
    const QUrlQuery query(mail);
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("subject")));
    // Full decoding undoes the percent encoding, so the body compares as plain text.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
        QStringLiteral("My Tessaline configuration is: ") + MdMain::current().configurationSummary(false));
}

TEST_F(AboutFromTheMenu, showsTheBoxModallyOverTheWindow)
{
    QWidget *owner = nullptr;
    // Prepared before the trigger, because a modal box keeps trigger() from returning until
    // something closes it.
    tess::test::ModalAnswer ok(QStringLiteral("frmAbout"), [&](QDialog &dialog) {
        owner = dialog.parentWidget();
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    window->findChild<QAction *>(QStringLiteral("mnuHelpAbout"))->trigger();
    EXPECT_TRUE(ok.answered());
    EXPECT_EQ(owner, window);
}

TEST_F(AboutDialog, enterAndEscBothClose)
{
    // The same dialog is shown again for the second key, so closing it must leave it reusable.
    // Return works through the default button checked at the end.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, key);
        EXPECT_FALSE(dialog.isVisible()) << key;
    }
    EXPECT_TRUE(dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->isDefault());
}
