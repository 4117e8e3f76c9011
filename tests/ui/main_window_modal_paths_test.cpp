// Paths through modal dialogs and message boxes while the main loop runs, typed and clicked as a
// user does it, with the real message boxes: a failed logging start whose box is answered with
// keys that then reach the sequence lists behind it, which start the communication and a periodic
// send, and a click into the window where the dialog had its OK button.

#include "display/LogFiles.h"
#include "display/MdLogFileSettings.h"
#include "platform/widgets/QtServices.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/pty_peer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/scoped_log_settings.h"
#include "tests/common/sequence_lists.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/SendSeqList.h"
#include "ui/SequenceListColumn.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <chrono>

namespace {

using namespace std::chrono_literals;

class ModalPaths : public uitest::LoadedMainWindow
{
protected:
    ModalPaths()
    {
        EXPECT_TRUE(coreLibrary.start());
        tess::test::writePortMap({ "COM5=" + line.slavePath() });
        ProgramSettings::commSettings.CommChannelA = QStringLiteral("COM5");
        communication.setupCommChannelObjects();
        modSequenceManagement::allocateSequenceLists();
        tess::test::addSend(QStringLiteral("Ping"), { 'P' });
        SendSequenceRecord &ping = modSequenceManagement::sendSeqList[0];
        ping.repeat = 1;
        ping.repeatInterval = 50;
        window->RefreshSendSeqList1();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QTableView &list = window->sequenceLists().sendList().view();
        list.setCurrentIndex(list.model()->index(0, 0));
        list.setFocus();
    }
    ~ModalPaths() override
    {
        communication.stopCommunication();
        modSequenceManagement::allocateSequenceLists();
    }

    // Runs the main loop, calling step at each tick of a 5 ms timer (inside whatever loop runs
    // then, a modal one included) until it returns true; then the loop ends.
    void runMainLoopWith(const std::function<bool()> &step)
    {
        QTimer ticks;
        const auto limit = std::chrono::steady_clock::now() + 60s;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const bool late = std::chrono::steady_clock::now() > limit;
            if (late) {
                ADD_FAILURE() << "the path did not come to its end";
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
            }
            if (late || step()) {
                ticks.stop();
                main.quitRequested = true;
            }
        });
        ticks.start(5);
        main.runMainLoop();
    }

    // Acts from an event of its own: a modal window that the action opens leaves the steps going.
    static void later(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

    // A key typed where the keyboard's input goes: the modal window on top, else the main window,
    // to the control with the focus in it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget *target = QApplication::activeModalWidget();
        if (target == nullptr)
            target = window;
        if (QWidget *focus = target->focusWidget())
            target = focus;
        QTest::keyClick(target, key, modifiers);
    }

    tess::test::ScopedCoreLibrary coreLibrary;
    tess::test::ScopedLogSettings logSettings;
    tess::test::PtyPeer line;
    ScopedInstall<MessageBoxService> realBoxes { QtServices::messageBox() };
};

TEST_F(ModalPaths, aFailedLoggingStartAnsweredByKeysThatThenStartAPeriodicSend)
{
    enum class Step { openDialog, fillDialog, answerBox, keysBehind, click, sendFor, done };
    Step step = Step::openDialog;
    QPoint okPosition;
    QString boxText;
    std::chrono::steady_clock::time_point clickedAt;
    std::string sent;
    runMainLoopWith([&] {
        QWidget *modal = QApplication::activeModalWidget();
        switch (step) {
        case Step::openDialog:
            later([this] { press(Qt::Key_F2); });
            step = Step::fillDialog;
            return false;
        case Step::fillDialog: {
            if (modal == nullptr || modal->objectName() != QStringLiteral("frmSaveLogFileDlg"))
                return false;
            modal->findChild<QLineEdit *>(QStringLiteral("textLogFileBase"))
                ->setText(QStringLiteral("/nonexistent-tessaline/folder/log"));
            auto *ok = modal->findChild<QPushButton *>(QStringLiteral("cmdOK"));
            okPosition = ok->mapToGlobal(ok->rect().center());
            step = Step::answerBox;
            later([ok] { QTest::mouseClick(ok, Qt::LeftButton); });
            return false;
        }
        case Step::answerBox: {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (box == nullptr)
                return false;
            boxText = box->text();
            step = Step::keysBehind;
            later([this] {
                press(Qt::Key_F2);
                press(Qt::Key_A, Qt::ControlModifier);
                press(Qt::Key_Space);
            });
            return false;
        }
        case Step::keysBehind:
            if (modal != nullptr)
                return false;
            // The desktop gives the activation back to the window the box came up over.
            if (QApplication::activeWindow() != window) {
                window->activateWindow();
                return false;
            }
            later([this] {
                press(Qt::Key_Space);
                press(Qt::Key_Space);
            });
            step = Step::click;
            return false;
        case Step::click: {
            later([okPosition] {
                if (QWidget *under = QApplication::widgetAt(okPosition))
                    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(okPosition));
            });
            clickedAt = std::chrono::steady_clock::now();
            step = Step::sendFor;
            return false;
        }
        case Step::sendFor:
            // The crash this path once gave came 2.5 s after the click: the loop runs on past that.
            sent += line.readText(64, 1ms);
            if (std::chrono::steady_clock::now() - clickedAt < 4s)
                return false;
            step = Step::done;
            return true;
        case Step::done:
            return true;
        }
        return true;
    });

    EXPECT_EQ(boxText, QStringLiteral("Failed to create log file(s) - Path not found"));
    EXPECT_FALSE(LogFiles::current().logging());
    EXPECT_FALSE(communication.communicationStopped());
    // Both Spaces sent the sequence, the first after starting the communication.
    EXPECT_EQ(sent, "PP");
}

} // namespace
