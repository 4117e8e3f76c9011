#include "platform/HelpViewer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

QTextBrowser *helpWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmHelp") && window->isVisible())
            return qobject_cast<QTextBrowser *>(window);
    }
    return nullptr;
}

} // namespace

TEST(HelpViewer, showsTheTopicsPageAndClosesIt)
{
    QTemporaryDir help;
    ASSERT_TRUE(help.isValid());
    QFile page(HelpViewer::topicPagePath(help.path(), 100));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Contents</h1><a href=\"9.html\">Samples</a></body></html>");
    page.close();

    ASSERT_TRUE(HelpViewer::current().showTopic(help.path(), 100));
    QTextBrowser *window = helpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->toPlainText().contains(QStringLiteral("Contents")));

    HelpViewer::current().closeAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(helpWindow(), nullptr);
}

TEST(HelpViewer, aMissingPageShowsNothing)
{
    QTemporaryDir help;
    EXPECT_FALSE(HelpViewer::current().showTopic(help.path(), 42));
    EXPECT_EQ(helpWindow(), nullptr);
    EXPECT_EQ(
        HelpViewer::topicPagePath(QStringLiteral("/opt/t/help"), 42), QStringLiteral("/opt/t/help/42.html"));
    EXPECT_TRUE(HelpViewer::defaultHelpFolder().endsWith(QStringLiteral("/help")));
}
