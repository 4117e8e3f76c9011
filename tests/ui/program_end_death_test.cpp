// An internal error ends the program: the user sees the report, presses "Exit Tessaline", and
// the program unloads its windows and ends with 1, whether the error leaves the handler that
// raised it or that handler goes on. The program runs in a child process, as it ends there.

#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "sequence/InternalError.h"
#include "sequence/MainWindowServices.h"
#include "tests/common/modal_answer.h"
#include "ui/ProgramMain.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using tess::test::ModalAnswer;

void press(QDialog &dialog, const char *button)
{
    dialog.findChild<QPushButton *>(QLatin1String(button))->click();
}

// Runs the program until its main loop runs, raises an internal error from an event handler,
// exits from the report and ends the process with the program's result. What it saw goes to
// the standard error stream.
[[noreturn]] void runProgramWithAnInternalError(bool handlerGoesOn)
{
    // No message box may wait for a user here.
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes(boxes);
    ModalAnswer welcome(QStringLiteral("frmWelcome"), [](QDialog &dialog) { press(dialog, "cmdContinue"); });
    ModalAnswer report(QStringLiteral("frmInternalError"), [](QDialog &dialog) {
        const QString text = dialog.findChild<QPlainTextEdit *>(QStringLiteral("txtErr"))->toPlainText();
        std::fprintf(stderr, "report: %s\n", text.toLocal8Bit().constData());
        press(dialog, "cmdOK");
    });
    QTimer handler;
    QObject::connect(&handler, &QTimer::timeout, [&] {
        if (!MainWindowServices::current().mainLoopStarted())
            return;
        handler.stop();
        try {
            Common_Function::raiseInternalError(
                1003, QStringLiteral("illegal delete index"), QStringLiteral("modSequenceManagement"));
        } catch (const InternalErrorException &) {
            if (!handlerGoesOn)
                throw;
        }
    });
    handler.start(10);
    // A program that goes on after the report would never end: fail instead of hanging.
    QTimer::singleShot(std::chrono::minutes(2), [] {
        std::fprintf(stderr, "still running\n");
        std::_Exit(3);
    });

    const int result = ProgramMain::run({});
    bool mainWindowLeft = false;
    for (const QWidget *window : QApplication::topLevelWidgets())
        mainWindowLeft = mainWindowLeft || window->objectName() == QStringLiteral("frmMain");
    for (const MessageBoxRequest &box : boxes.shown)
        std::fprintf(stderr, "box: %s\n", box.text.toLocal8Bit().constData());
    std::fprintf(stderr, "ended with %d, main window %s\n", result, mainWindowLeft ? "left" : "unloaded");
    // A box nobody expected fails the case through the exit code.
    std::exit(boxes.shown.empty() ? result : 2);
}

} // namespace

TEST(ProgramEndDeathTest, anInternalErrorEndsTheProgramAfterTheReport)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char *seen = "report: Tessaline V[0-9.]+\nInternal error 1003 in module modSequenceManagement\n"
                       "illegal delete index\nWindows OS: (.|\n)*ended with 1, main window unloaded";
    EXPECT_EXIT(runProgramWithAnInternalError(false), testing::ExitedWithCode(1), seen);
    EXPECT_EXIT(runProgramWithAnInternalError(true), testing::ExitedWithCode(1), seen);
}
