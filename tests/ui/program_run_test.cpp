#include "tests/common/test_environment.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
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

// The pictures of the boxes that came up during start-up; the windows drawn after it vary as
// dialogs are added.
QStringList startUpBoxes(const QStringList &pictures)
{
    return pictures.filter(QRegularExpression(QStringLiteral("^modal-")));
}

} // namespace

// The toolkit takes its own options out of the command line before the program looks at it:
// without arguments of its own, the program greets with the welcome dialog.
TEST(ProgramRun, toolkitOptionsAreNoArgumentsOfTheProgram)
{
    int exitCode = -1;
    const QStringList pictures = screenshotsOfARun({}, exitCode);
    EXPECT_TRUE(pictures.contains(QStringLiteral("frmMain.png"))) << pictures.join(' ').toStdString();
    EXPECT_EQ(startUpBoxes(pictures), QStringList { QStringLiteral("modal-1-frmWelcome.png") });
    EXPECT_EQ(exitCode, 0);
}

TEST(ProgramRun, anUnsupportedArgumentIsToldAndTheProgramStartsAnyway)
{
    int exitCode = -1;
    const QStringList pictures = screenshotsOfARun({ QStringLiteral("-x") }, exitCode);
    EXPECT_TRUE(pictures.contains(QStringLiteral("frmMain.png"))) << pictures.join(' ').toStdString();
    EXPECT_EQ(startUpBoxes(pictures), QStringList { QStringLiteral("modal-1-QMessageBox.png") });
    EXPECT_EQ(exitCode, 0);
}
