#include "tests/common/test_environment.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the built program offscreen in screenshot mode, which draws its windows and every box
// that comes up, answers the boxes and ends.
QStringList screenshotsOfARun(const QStringList &arguments, int &exitCode)
{
    QTemporaryDir folder;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESSALINE_SCREENSHOTS"), folder.path());
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString(tess::test::binaryDir()) + QStringLiteral("/tessaline"),
        QStringList { QStringLiteral("-platform"), QStringLiteral("offscreen") } + arguments);
    if (!program.waitForFinished(120000))
        program.kill();
    exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    return QDir(folder.path()).entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name);
}

} // namespace

// The toolkit takes its own options out of the command line before the program looks at it.
TEST(ProgramRun, toolkitOptionsAreNoArgumentsOfTheProgram)
{
    int exitCode = -1;
    EXPECT_EQ(screenshotsOfARun({}, exitCode),
        (QStringList { "frmMain.png", "frmProjectSettings-1.png", "frmProjectSettings-2.png",
            "frmProjectSettings-3.png" }));
    EXPECT_EQ(exitCode, 0);
}

TEST(ProgramRun, anUnsupportedArgumentIsToldAndTheProgramStartsAnyway)
{
    int exitCode = -1;
    EXPECT_EQ(screenshotsOfARun({ QStringLiteral("-x") }, exitCode),
        (QStringList { "frmMain.png", "frmProjectSettings-1.png", "frmProjectSettings-2.png",
            "frmProjectSettings-3.png", "modal-1-QMessageBox.png" }));
    EXPECT_EQ(exitCode, 0);
}
