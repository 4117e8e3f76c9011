/*
 * Writes three small linked pages into a temporary folder and drives the one shared help viewer
 * over them. A test asks for a topic, finds the resulting window among the application's widgets
 * by object name, and reads or clicks its children. Since the viewer outlives each test, the
 * fixture closes its windows before the folder goes. The placement tests need a desktop that
 * really activates windows, as they wait for that before asking for help.
 */
#include "platform/HelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A closed window may still be listed until its deferred deletion runs, so hidden ones are passed
// over. With no visible help window the result is null.
QWidget *helpWindow()
{
    for (QWidget *window : QApplication::allWidgets()) {
        if (window->objectName() == QLatin1String("frmHelp") && window->isVisible())
            return window;
    }
    return nullptr;
}

void closeHelp()
{
    HelpViewer::current().closeAll();
    // Deferred deletions otherwise wait for an event loop, and none runs between two steps of a
    // test; sending them here destroys the closed windows at once.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The pages form a chain, 100 to 9 to 10, each told from the others by its heading.
class HelpWindow : public testing::Test
{
protected:
    HelpWindow()
    {
        EXPECT_TRUE(folder.isValid());
        writePage(100, "<h1>Contents</h1><a href=\"9.html\">Samples</a>");
        writePage(9, "<h1>Samples</h1><a href=\"10.html\">Ping Pong</a>");
        writePage(10, "<h1>Ping Pong</h1>");
    }
    // The body runs before the members are destroyed, so the help window is closed while its page
    // files still exist.
    ~HelpWindow() override { closeHelp(); }

    void writePage(int32_t topic, const char *body) const
    {
        // The viewer's own path function names the file, so the pages lie where showTopic looks
        // for them.
        QFile page(HelpViewer::topicPagePath(folder.path(), topic));
        // A failed ASSERT leaves only this function; the constructor goes on to the next page.
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(QByteArray("<html><body>") + body + "</body></html>");
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(HelpWindow, showsTheTopicsPageAndClosesIt)
{
    ASSERT_TRUE(HelpViewer::current().showTopic(folder.path(), 100));
    QWidget *window = helpWindow();
    ASSERT_NE(window, nullptr);
    auto *page = window->findChild<QTextBrowser *>(QStringLiteral("txtHelp"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Contents")));

    closeHelp();
    EXPECT_EQ(helpWindow(), nullptr);
}

// The history grows to 100, 9, 10. Back gives 9, Alt+Left gives 100, where Back has nothing left,
// and Forward gives 9 again.
TEST_F(HelpWindow, backAndForwardFollowThePagesRead)
{
    ASSERT_TRUE(HelpViewer::current().showTopic(folder.path(), 100));
    QWidget *window = helpWindow();
    ASSERT_NE(window, nullptr);
    auto *page = window->findChild<QTextBrowser *>(QStringLiteral("txtHelp"));
    auto *back = window->findChild<QPushButton *>(QStringLiteral("cmdBack"));
    auto *forward = window->findChild<QPushButton *>(QStringLiteral("cmdForward"));
    ASSERT_TRUE(page && back && forward);
    EXPECT_FALSE(back->isEnabled());

    // The relative name is resolved against the page now shown, 100.html in the temporary folder.
    page->setSource(QUrl(QStringLiteral("9.html"))); // as a click on the link does
    // The window is already open here: the topic must appear in the same text browser and join its
    // history, or the pointers taken above would show nothing new.
    ASSERT_TRUE(HelpViewer::current().showTopic(folder.path(), 10));
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Ping Pong")));
    ASSERT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Samples")));
    QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Contents")));
    EXPECT_FALSE(back->isEnabled());
    ASSERT_TRUE(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Samples")));
}

// Beside the window that asked when the screen has room, on that screen in any case.
TEST_F(HelpWindow, opensBesideTheAskingWindowOnItsScreen)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget asking; // narrow, at the left edge: the screen has room beside it
    asking.setGeometry(room.left(), room.top() + 40, room.width() / 20, 200);
    asking.show();
    asking.activateWindow();
    // The viewer is to find this window as the active one, and activation arrives from the desktop
    // only after a while.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&asking));
    ASSERT_TRUE(HelpViewer::current().showTopic(folder.path(), 100));
    QWidget *window = helpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(room.contains(window->geometry())) << "on the screen";
    // QRect::right() is the last column inside the frame, so this alone would let the two share
    // one column; the next check rules out an overlap of their insides.
    EXPECT_GE(window->x(), asking.frameGeometry().right()) << "beside it";
    EXPECT_FALSE(window->geometry().intersects(asking.geometry()));
}

// Asked while no window is active (a dialog has just gone, and the desktop has not yet given the
// focus back), the help stands beside the program's main window, not over it.
TEST_F(HelpWindow, askedWhileNoWindowIsActiveItStandsBesideTheMainWindow)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    main.setGeometry(room.left() + 10, room.top() + 40, room.width() / 5, 200);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // This clears only Qt's own record of the active window; the main window stays visible.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    ASSERT_TRUE(HelpViewer::current().showTopic(folder.path(), 100));
    QWidget *window = helpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(room.contains(window->frameGeometry())) << "on the screen";
    // The first free column is right() + 1: a frame from 10 that is 384 wide ends at 393, and the
    // help frame starts at 394.
    EXPECT_EQ(window->frameGeometry().left(), main.frameGeometry().right() + 1) << "beside it";
    EXPECT_EQ(window->frameGeometry().top(), main.frameGeometry().top());
}

// A dialog waiting for its answer blocks every window but its own: the help it asks for is a
// window of the dialog's, which can be read and goes with it.
TEST_F(HelpWindow, helpAskedFromAModalDialogBelongsToItAndGoesWithIt)
{
    QDialog dialog;
    // Becomes null by itself once the window is destroyed, which the checks below rely on.
    QPointer<QWidget> shown;
    // exec() blocks, so the request is queued beforehand and runs inside the dialog's own event
    // loop, while the dialog is modal.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(HelpViewer::current().showTopic(folder.path(), 100));
        shown = helpWindow();
        dialog.accept();
    });
    dialog.exec();
    // Accepting only hides the dialog; it lives until the test ends, and so does its child window
    // up to this point.
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown->parentWidget(), &dialog);
    EXPECT_TRUE(shown->isWindow());

    // With the dialog finished, the next request must not reuse its window but open one without a
    // parent.
    ASSERT_TRUE(HelpViewer::current().showTopic(folder.path(), 9));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "the dialog's help window closed";
    ASSERT_NE(helpWindow(), nullptr);
    EXPECT_EQ(helpWindow()->parentWidget(), nullptr) << "no dialog's any more";
}

// The folder is empty, so topic 42 has no file: the call reports false and leaves no window
// behind.
TEST(HelpViewer, aMissingPageShowsNothing)
{
    QTemporaryDir help;
    EXPECT_FALSE(HelpViewer::current().showTopic(help.path(), 42));
    EXPECT_EQ(helpWindow(), nullptr);
    EXPECT_EQ(
        HelpViewer::topicPagePath(QStringLiteral("/opt/t/help"), 42), QStringLiteral("/opt/t/help/42.html"));
    EXPECT_TRUE(HelpViewer::defaultHelpFolder().endsWith(QStringLiteral("/help")));
}
