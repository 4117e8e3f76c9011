// The program's ends that come without the user's close request, run in the test's own process
// through the program's own run (start-up, main loop, unload): the Exit of an internal-error
// report, and a termination signal sent to the process. Either way the logs end whole with the
// data last received, and the channels close.

#include "comm/MdCommunication.h"
#include "comm/MdMain.h"
#include "display/LogFileNames.h"
#include "display/LogFiles.h"
#include "display/MdLogFileSettings.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/widgets/QtServices.h"
#include "project/RecoveryStore.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/InternalError.h"
#include "sequence/MainWindowServices.h"
#include "tests/common/log_endings.h"
#include "tests/common/modal_answer.h"
#include "tests/common/pty_peer.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_core_library.h"
#include "tests/common/scoped_log_settings.h"
#include "tests/common/scoped_user_settings.h"
#include "ui/ProgramMain.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using tess::test::ModalAnswer;
namespace L = MdLogFile;

// The line's data: a whole line, then a line the program has not seen the end of.
const char receivedData[] = "first line\r\npartial";

struct LogFormat
{
    int16_t format;
    const char *name;
};
constexpr LogFormat logFormats[]
    = { { L::formatPlainText, "text" }, { L::formatHtml, "HTML" }, { L::formatRtf, "RTF" } };

void press(QDialog &dialog, const char *button)
{
    dialog.findChild<QPushButton *>(QLatin1String(button))->click();
}

frmMain &mainWindow()
{
    return dynamic_cast<frmMain &>(MainWindowServices::current());
}

QString asciiWindow()
{
    return mainWindow().findChild<QPlainTextEdit *>(QStringLiteral("rtfWin_0"))->toPlainText();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The standard error stream goes to a file while the object lives.
class CapturedStandardError
{
public:
    explicit CapturedStandardError(const QString &file)
        : m_file(file)
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd
            = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~CapturedStandardError() { restore(); }
    CapturedStandardError(const CapturedStandardError &) = delete;
    CapturedStandardError &operator=(const CapturedStandardError &) = delete;

    // Ends the capture; what was written.
    QString text()
    {
        restore();
        return QString::fromLocal8Bit(contentOf(m_file));
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QString m_file;
    int m_saved = -1;
};

class ProgramEnd : public testing::Test
{
protected:
    ProgramEnd() { tess::test::writePortMap({ "COM5=" + line.slavePath() }); }

    // Runs the program without arguments, past the welcome dialog; once its main loop runs,
    // step is called every 10 ms until it returns true. The program's result.
    int runProgram(const std::function<bool()> &step)
    {
        ModalAnswer welcome(
            QStringLiteral("frmWelcome"), [](QDialog &dialog) { press(dialog, "cmdContinue"); });
        QTimer stepper;
        QObject::connect(&stepper, &QTimer::timeout, [&] {
            if (MainWindowServices::current().mainLoopStarted() && step())
                stepper.stop();
        });
        stepper.start(10);
        return ProgramMain::run({});
    }

    // Logs ASCII and HEX in format, starts the communication on the line and lets the peer send
    // the data; true once the window shows the whole line.
    std::function<bool()> logWhatArrives(int16_t format)
    {
        return [this, format, started = false]() mutable {
            if (!started) {
                started = true;
                ProgramSettings::commSettings.CommChannelA = QStringLiteral("COM5");
                MdCommunication::current().setupCommChannelObjects();
                L::logAscii = L::logHex = true;
                L::logFormat = format;
                L::logAppendMode = false;
                L::logBaseFilePath = base;
                EXPECT_TRUE(LogFiles::current().openLogFiles());
                MdCommunication::current().startCommunication();
                EXPECT_FALSE(MdCommunication::current().communicationStopped());
                line.write(receivedData);
                return false;
            }
            return asciiWindow().contains(QStringLiteral("first line"));
        };
    }

    // Each log of the run ends with its footer after the line without an end.
    void expectWholeLogs(int16_t format, const char *name)
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LogFiles::current().logging());
        const QByteArray ascii = contentOf(L::getLogFileName(0, format, base));
        const QByteArray hex = contentOf(L::getLogFileName(1, format, base));
        // "tial" of the line without its end.
        for (const auto &[log, data] :
            { std::pair { ascii, QByteArray("partial") }, std::pair { hex, QByteArray("74 69 61 6C") } }) {
            const qsizetype at = log.indexOf(data);
            EXPECT_GE(at, 0) << log.toStdString();
            EXPECT_GT(log.indexOf("- Stopped", at), at) << log.toStdString();
            EXPECT_TRUE(tess::test::logEndsWhole(log, format)) << log.toStdString();
        }
    }

    // First, so that the settings and the library outlive everything the case starts.
    tess::test::ScopedUserSettings settings;
    tess::test::ScopedLogSettings logSettings;
    tess::test::ScopedCoreLibrary coreLibrary;
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    tess::test::PtyPeer line;
    QTemporaryDir folder;
    const QString base = folder.path() + QStringLiteral("/run");
};

} // namespace

// The report's Exit ends the program without a close request: the unload stops logging.
TEST_F(ProgramEnd, afterAnInternalErrorEveryLogEndsWholeWithTheDataLastReceived)
{
    for (const LogFormat &log : logFormats) {
        ModalAnswer report(
            QStringLiteral("frmInternalError"), [](QDialog &dialog) { press(dialog, "cmdOK"); });
        std::function<bool()> logging = logWhatArrives(log.format);
        const int result = runProgram([&] {
            if (!logging())
                return false;
            try {
                Common_Function::raiseInternalError(
                    1003, QStringLiteral("illegal delete index"), QStringLiteral("modSequenceManagement"));
            } catch (const InternalErrorException &) {
                // The handler goes on; the report has asked the program to end.
            }
            return true;
        });

        EXPECT_TRUE(report.answered());
        EXPECT_EQ(result, 1);
        expectWholeLogs(log.format, log.name);
        EXPECT_TRUE(line.waitForSlaveClosed());
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
}

// A signal ends the program as the session's end does: no question for the modified project,
// communication and logging stopped, logs whole. The project's changes are not saved, but kept in
// a recovery copy, written at once however little time passed since the change; the standard
// error stream says where.
TEST_F(ProgramEnd, aTerminationSignalEndsTheProgramAsTheSessionEndDoes)
{
    const int taken[] = { SIGTERM, SIGINT, SIGHUP };
    for (const int signal : taken) {
        SCOPED_TRACE(strsignal(signal));
        std::function<bool()> logging = logWhatArrives(L::formatRtf);
        CapturedStandardError standardError(folder.filePath(QStringLiteral("stderr")));
        const int result = runProgram([&] {
            if (!logging())
                return false;
            mainWindow().EnableSave();
            ::kill(::getpid(), signal);
            return true;
        });
        const QString told = standardError.text();

        EXPECT_EQ(result, 0);
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
        expectWholeLogs(L::formatRtf, "RTF");
        EXPECT_TRUE(line.waitForSlaveClosed());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        std::vector<RecoveryStore::LeftCopy> kept = RecoveryStore::leftCopies();
        ASSERT_EQ(kept.size(), 1u);
        QString keptFolder = kept[0].folder();
        keptFolder.chop(1);
        EXPECT_TRUE(
            told.contains(QStringLiteral("Tessaline: %1: the changes to the project were not saved; a "
                                         "recovery copy is kept in %2.\n")
                              .arg(QString::fromLocal8Bit(strsignal(signal)), keptFolder)))
            << told.toStdString();
        EXPECT_TRUE(QFileInfo::exists(kept[0].folder() + QStringLiteral("project.ptp")));
        // The next run starts without it.
        EXPECT_TRUE(RecoveryStore::discard(std::move(kept[0])));
    }
}

// Dialogs open when the signal comes, and those that the next steps open, close as their close
// boxes close them: at start-up (the welcome dialog) and in the close request's save question.
TEST_F(ProgramEnd, aTerminationSignalClosesTheDialogsInItsWay)
{
    {
        ModalAnswer welcome(QStringLiteral("frmWelcome"), [](QDialog &) { ::kill(::getpid(), SIGTERM); });
        EXPECT_EQ(ProgramMain::run({}), 0);
        EXPECT_TRUE(welcome.answered());
    }
    // The real message boxes: the save question is a modal window.
    ScopedInstall<MessageBoxService> realBoxes { QtServices::messageBox() };
    bool asked = false;
    QTimer signalInQuestion;
    QObject::connect(&signalInQuestion, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == nullptr || asked)
            return;
        asked = true;
        ::kill(::getpid(), SIGTERM);
    });
    signalInQuestion.start(10);
    const int result = runProgram([] {
        mainWindow().EnableSave();
        mainWindow().close();
        return true;
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(result, 0);
}
