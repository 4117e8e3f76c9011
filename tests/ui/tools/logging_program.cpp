// The program as a user starts it, for the tests that end it from outside while it logs. Started
// without a project (the welcome dialog continued), it starts logging with the main window's
// command, the logging dialog confirmed on the settings given (ASCII and HEX, overwriting), and
// then Send/Receive communication on COM5, which the test's port map points at its line; the
// project is modified and not saved, so that its recovery copy is what an end keeps of it. From
// then on it writes to its standard output, as a decimal line each time it grew, how many data
// bytes the engine has handed to the display (first 0, once communication runs). It runs until
// it is ended from outside; its boxes go, unanswered, to the standard error stream.
// Arguments after the toolkit's: the folder and base name of the logs, and their format (0 plain
// text, 1 HTML, 2 RTF).

#include "comm/CommDisplay.h"
#include "comm/MdCommunication.h"
#include "display/LogFiles.h"
#include "display/MdLogFileSettings.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/QtServices.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MainWindowServices.h"
#include "tests/common/counting_display.h"
#include "tests/common/modal_answer.h"
#include "ui/ProgramMain.h"
#include "ui/frmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

void press(QDialog &dialog, const char *button)
{
    dialog.findChild<QAbstractButton *>(QLatin1String(button))->click();
}

frmMain *mainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<frmMain *>(window))
            return main;
    return nullptr;
}

void report(uint64_t received)
{
    const QByteArray line = QByteArray::number(static_cast<qulonglong>(received)) + '\n';
    if (::write(STDOUT_FILENO, line.constData(), static_cast<size_t>(line.size())) != line.size())
        std::_Exit(3);
}

// Logging runs first, so that everything received is logged.
void startLoggingAndCommunication(const QString &logBase, int16_t format)
{
    namespace L = MdLogFile;
    L::logBaseFilePath = logBase;
    L::logFormat = format;
    L::logAscii = L::logHex = true;
    L::logDecimal = L::logBinary = false;
    L::logAppendMode = false;
    mainWindow()->mnuToolsStartLogging_Click();
    ProgramSettings::commSettings.CommType = 0;
    ProgramSettings::commSettings.CommChannelA = QStringLiteral("COM5");
    MdCommunication &communication = MdCommunication::current();
    communication.setupCommChannelObjects();
    communication.startCommunication();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QtServices::installAll();
    MessageBoxService::install(nullptr);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: logging_program <log base> <format>\n");
        return 2;
    }
    const QString logBase = arguments[1];
    const auto format = static_cast<int16_t>(arguments[2].toShort());

    const tess::test::ModalAnswer welcome(
        QStringLiteral("frmWelcome"), [](QDialog &dialog) { press(dialog, "cmdContinue"); });
    const tess::test::ModalAnswer loggingDialog(
        QStringLiteral("frmSaveLogFileDlg"), [](QDialog &dialog) { press(dialog, "cmdOK"); });
    std::optional<tess::test::CountingDisplay> counting;
    uint64_t reported = 0;
    QTimer reporter;
    QObject::connect(&reporter, &QTimer::timeout, [&] {
        if (counting->shown != reported)
            report(reported = counting->shown);
    });
    QTimer starter;
    QObject::connect(&starter, &QTimer::timeout, [&] {
        if (!MainWindowServices::current().mainLoopStarted())
            return;
        starter.stop();
        counting.emplace(CommDisplay::current());
        CommDisplay::install(&*counting);
        startLoggingAndCommunication(logBase, format);
        mainWindow()->EnableSave();
        if (!LogFiles::current().logging() || MdCommunication::current().communicationStopped()
            || !mainWindow()->projectModified()) {
            std::fprintf(stderr, "logging or communication did not start, or the project is not modified\n");
            std::_Exit(4);
        }
        report(0);
        reporter.start(5);
    });
    starter.start(5);
    return ProgramMain::run({});
}
