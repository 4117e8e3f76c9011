// The recovery copy of a modified project, through the program's own start-up and main loop: it
// is written a while after a change without touching the project, goes when the user settles the
// changes, survives a kill -9, and is offered at the next start.

#include "platform/AnsiCodePage.h"
#include "project/ClInputFile.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectFileWriter.h"
#include "project/RecoveryStore.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/RecentFiles.h"
#include "project/settings/SettingsStore.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/file_lock_holder.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_file_permissions.h"
#include "tests/common/sequence_elements.h"
#include "tests/common/sequence_lists.h"
#include "tests/common/test_environment.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/StatusBarControls.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using tess::test::sendNames;
using tess::test::sequenceOf;

// The death test's child is this executable run anew for one case, with private folders of its
// own; the parent's state folder, where the copy must go, and the project reach it through this.
constexpr const char *sharedFolderVariable = "TESSALINE_TEST_SHARED_FOLDER";

SendSequenceRecord sendSequence(const QString &name, const tess::test::Elements &elements)
{
    SendSequenceRecord record;
    record.name = name;
    record.sequence = sequenceOf(elements);
    return record;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folders of the recovery copies that hold a project.
QStringList copies()
{
    const QDir recovery(RecoveryStore::recoveryFolder());
    QStringList found;
    for (const QString &name : recovery.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo::exists(recovery.filePath(name + QStringLiteral("/project.ptp"))))
            found.append(recovery.filePath(name) + QLatin1Char('/'));
    }
    return found;
}

ProjectFileReader::Result readProjectFile(const QString &path)
{
    ClInputFile input;
    EXPECT_TRUE(input.OpenFile(path));
    return ProjectFileReader::read(input, ProjectFileReader::Options());
}

class RecoveryCopyRun : public uitest::MainWindow
{
protected:
    RecoveryCopyRun()
    {
        SettingsStore::user().setValue(
            QStringLiteral("Settings"), QStringLiteral("SkipWelcomeScreen"), QStringLiteral("true"));
    }

    // A project file with the one send sequence "Ping".
    static QByteArray pingProject()
    {
        const SendSequenceRecord ping = sendSequence(QStringLiteral("Ping"), { 'P', 0x0D });
        return AnsiCodePage::encode(
            ProjectFileWriter::projectFileText(8, ProgramSettings::commSettings, 0, std::span(&ping, 1), {}));
    }

    // "Bench.ptp" with the send sequence "Ping" in folder; its bytes.
    static QByteArray writeBench(const QString &folder)
    {
        const QByteArray bytes = pingProject();
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("Bench.ptp"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return bytes;
    }

    // A change as the sequence editor applies it: "Pong" added to the send list.
    static void addPong()
    {
        modSequenceManagement::InsertAction(
            sendSequence(QStringLiteral("Pong"), { 'Q', 0x0D }), modSequenceManagement::sendSeqCount, true);
    }

    // What a program records of "Bench.ptp" in folder, changed at the given time, when it
    // started some minutes before.
    static RecoveryStore::About benchAbout(const QString &folder, const QDateTime &changed, qint64 program)
    {
        RecoveryStore::About about;
        about.projectFolder = folder;
        about.projectName = QStringLiteral("Bench");
        about.changed = changed;
        about.programId = program;
        about.programStarted = changed.addSecs(-60 * (program % 50));
        return about;
    }

    // The copy of a program that no longer runs; its folder.
    static QString leaveCopy(const QByteArray &project, const RecoveryStore::About &about)
    {
        RecoveryStore ended;
        EXPECT_EQ(ended.write(project, QByteArray(), about), QString());
        return ended.copyFolder();
    }

    frmMain &window() const { return *windows.mainWindow(); }

    // Runs the program with arguments; once its main loop runs, step is called after every pass
    // of events until it returns true (then it has ended the run, or ends it later). A run that
    // does not get there in a generous time fails and ends.
    void run(const QStringList &arguments, std::function<bool()> step)
    {
        QElapsedTimer running;
        running.start();
        bool done = false;
        pump.afterEvents = [&](int) {
            if (done || windows.mainWindow() == nullptr || !window().mainLoopStarted())
                return;
            if (running.elapsed() > 60000) {
                ADD_FAILURE() << "the run did not get where the case waits for";
                done = true;
                main.quitRequested = true;
                return;
            }
            done = step();
        };
        EXPECT_EQ(main.Main(windows, arguments), 0);
        pump.afterEvents = nullptr;
    }

    // Ends the run as the user's close does.
    void closeWindow() { window().close(); }

    // Answers Yes at the start's question about the Ping project's copy, which then stands open,
    // modified and untitled.
    void recoverUntitledPing()
    {
        boxes.script = { MsgBoxResult::yes };
        run({}, [&] {
            EXPECT_EQ(sendNames(), QStringList { QStringLiteral("Ping") });
            EXPECT_EQ(ProgramSettings::projectName, QString());
            EXPECT_TRUE(window().projectModified());
            main.quitRequested = true;
            return true;
        });
    }

    // The death test's child: opens the project, changes it and, once the copy is there, dies by
    // kill -9.
    [[noreturn]] void changeAndDieOnceCopied(const QString &project)
    {
        setenv("XDG_STATE_HOME", std::getenv(sharedFolderVariable), 1);
        bool changed = false;
        run({ project }, [&] {
            if (!std::exchange(changed, true))
                addPong();
            if (!copies().isEmpty())
                ::raise(SIGKILL);
            return false;
        });
        std::_Exit(3);
    }

    ProgramWindows windows;
    QTemporaryDir projects;
    const QString folder = projects.path() + QLatin1Char('/');
};

} // namespace

// The copy comes a while after the change and is the project as it stands, the notes being typed
// included, while the project, its name, the recent list and the box being typed in stay as they
// are. Each way the user settles the changes removes it.
TEST_F(RecoveryCopyRun, aModifiedProjectIsCopiedAfterAPauseAndTheUsersSettlingRemovesTheCopy)
{
    const QByteArray bench = writeBench(folder);
    const struct
    {
        const char *settle;
        std::deque<MsgBoxResult> answers;
    } cases[] = { { "save", {} }, { "new", { MsgBoxResult::no } }, { "close", { MsgBoxResult::no } } };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.settle);
        boxes.script = row.answers;
        const QString settle = QLatin1String(row.settle);
        QTextEdit *notes = nullptr;
        int stage = 0;
        run({ folder + QStringLiteral("Bench.ptp") }, [&] {
            if (stage++ == 0) {
                window().findChild<QToolButton *>(QStringLiteral("imgLockDoc_0"))->click();
                notes = window().rtfDoc();
                notes->setFocus();
                QTest::keyClicks(notes, QStringLiteral("Wired to the bench supply"));
                addPong();
                EXPECT_TRUE(copies().isEmpty());
                return false;
            }
            if (copies().isEmpty())
                return false;
            const QString copy = copies().constFirst();
            const ProjectFileReader::Result read = readProjectFile(copy + QStringLiteral("project.ptp"));
            EXPECT_FALSE(read.error);
            QStringList copied;
            for (const SendSequenceRecord &record : read.content.sendSequences)
                copied.append(record.name + QLatin1Char(' ') + record.sequence.getSeqRepresentation(1, true));
            EXPECT_EQ(copied, (QStringList { QStringLiteral("Ping 50 0D"), QStringLiteral("Pong 51 0D") }));
            EXPECT_TRUE(
                contentOf(copy + QStringLiteral("project.ptn")).contains("Wired to the bench supply"));
            EXPECT_TRUE(contentOf(copy + QStringLiteral("about")).contains("name=Bench\n"));
            // Nothing of the project changed, and the box was left as the user had it.
            EXPECT_TRUE(window().projectModified());
            EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Bench"));
            EXPECT_EQ(ProgramSettings::projectPath, folder);
            EXPECT_EQ(ProgramSettings::recentFilesMenuEntries(ProgramSettings::RecentListType::Projects)
                          .value_or(QStringList()),
                QStringList { folder + QStringLiteral("Bench") });
            EXPECT_EQ(notes->toPlainText(), QStringLiteral("Wired to the bench supply"));
            EXPECT_EQ(notes->textCursor().position(), notes->toPlainText().size());
            EXPECT_FALSE(notes->isReadOnly());
            EXPECT_EQ(contentOf(folder + QStringLiteral("Bench.ptp")), bench);

            if (settle == QLatin1String("save")) {
                window().findChild<QAction *>(QStringLiteral("mnuFileSave"))->trigger();
                EXPECT_TRUE(contentOf(folder + QStringLiteral("Bench.ptp")).contains("Pong"));
            } else if (settle == QLatin1String("new")) {
                window().findChild<QAction *>(QStringLiteral("mnuFileNew"))->trigger();
                EXPECT_EQ(contentOf(folder + QStringLiteral("Bench.ptp")), bench);
            }
            if (settle != QLatin1String("close")) {
                EXPECT_EQ(copies(), QStringList());
            }
            closeWindow();
            return true;
        });
        EXPECT_EQ(copies(), QStringList());
        EXPECT_TRUE(boxes.script.empty());
        boxes.shown.clear();
        // The project as it was for the next way: the save wrote notes beside it too.
        writeBench(folder);
        QFile::remove(folder + QStringLiteral("Bench.ptn"));
    }
}

// A program killed with a modified project leaves its copy; the next start offers it, and Yes
// opens it as the modified project it was, under its own name (the file itself untouched until
// the user saves), without a welcome. The copy is then this program's: it goes when the user
// settles the changes.
TEST_F(RecoveryCopyRun, aKilledProgramsCopyIsOfferedAtTheNextStartAndOpensAsTheModifiedProject)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (std::getenv(sharedFolderVariable) == nullptr)
        setenv(sharedFolderVariable, tess::test::stateHome().c_str(), 1);
    const QString shared = QString::fromLocal8Bit(std::getenv(sharedFolderVariable));
    const QString benchFolder = shared + QStringLiteral("/projects/");
    const QByteArray bench = writeBench(benchFolder);

    EXPECT_EXIT(changeAndDieOnceCopied(benchFolder + QStringLiteral("Bench.ptp")),
        testing::KilledBySignal(SIGKILL), "");
    const QStringList left = copies();
    ASSERT_EQ(left.size(), 1);

    boxes.script = { MsgBoxResult::yes, MsgBoxResult::no };
    QStringList opened;
    bool modified = false;
    QString caption;
    run({}, [&] {
        opened = sendNames();
        modified = window().projectModified();
        caption = window().windowTitle();
        EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Bench"));
        EXPECT_EQ(ProgramSettings::projectPath, benchFolder);
        // Adopted, not copied: still the one copy, now held by this program.
        EXPECT_EQ(copies(), left);
        EXPECT_TRUE(RecoveryStore::leftCopies().empty());
        closeWindow();
        return true;
    });

    EXPECT_EQ(opened, (QStringList { QStringLiteral("Ping"), QStringLiteral("Pong") }));
    EXPECT_TRUE(modified);
    EXPECT_EQ(caption, QStringLiteral("Tessaline - Project: Bench"));
    ASSERT_EQ(boxes.shown.size(), 2u);
    const QString question = boxes.shown[0].text;
    EXPECT_TRUE(question.startsWith(QStringLiteral(
        "Tessaline ended without saving the changes to the project \"Bench\".\nLast change: ")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral(", in the Tessaline started "))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Open the recovered project?")));
    EXPECT_TRUE(question.contains(benchFolder + QStringLiteral("Bench.ptp")));
    EXPECT_TRUE(question.contains(QStringLiteral("No deletes the recovered copy.")));
    EXPECT_EQ(boxes.shown[0].buttons, MsgBoxButtons::yesNoCancel);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Save changes for this project?"));
    EXPECT_EQ(contentOf(benchFolder + QStringLiteral("Bench.ptp")), bench);
    EXPECT_FALSE(ProgramSettings::recentFilesMenuEntries(ProgramSettings::RecentListType::Projects)
                     .value_or(QStringList())
                     .join(' ')
                     .contains(QStringLiteral("recovery")));
    EXPECT_EQ(copies(), QStringList());
}

// Cancel leaves a copy for the next start, No deletes it, and a copy whose program still runs
// (its lock held) is never offered. An untitled project is recovered untitled.
TEST_F(RecoveryCopyRun, eachLeftCopyIsAskedAboutOnceAndOnlyWhenItsProgramHasEnded)
{
    RecoveryStore::About untitled;
    untitled.changed = QDateTime::currentDateTimeUtc();
    const QString copy = leaveCopy(pingProject(), untitled);
    auto holder = std::make_unique<tess::test::FileLockHolder>(copy + QStringLiteral("lock"));
    ASSERT_TRUE(holder->locked());
    const auto startAndQuit = [&] {
        run({}, [&] {
            main.quitRequested = true;
            return true;
        });
    };

    startAndQuit();
    EXPECT_TRUE(boxes.takeTexts().isEmpty());
    holder->kill();

    boxes.script = { MsgBoxResult::cancel };
    startAndQuit();
    const QStringList asked = boxes.takeTexts();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("the changes to an untitled project.\n")));
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Save then asks where to write it.")));
    EXPECT_EQ(copies(), QStringList { copy });
    EXPECT_EQ(sendNames(), QStringList());

    recoverUntitledPing();
    EXPECT_EQ(boxes.takeTexts().size(), 1);
    // Ended without the user's close: the copy stays.
    EXPECT_EQ(copies(), QStringList { copy });

    boxes.script = { MsgBoxResult::no };
    startAndQuit();
    EXPECT_EQ(boxes.takeTexts().size(), 1);
    EXPECT_EQ(copies(), QStringList());
    EXPECT_TRUE(QDir(RecoveryStore::recoveryFolder()).isEmpty());
}

// A copy that cannot be written shows in the status bar, once and without a box, until one can.
TEST_F(RecoveryCopyRun, aCopyThatCannotBeWrittenIsToldInTheStatusBar)
{
    ASSERT_TRUE(RecoveryStore::recoveryFolderPrivate());
    const QByteArray programFolder
        = QFile::encodeName(QString::fromStdString(tess::test::stateHome()) + "/tessaline");
    ASSERT_EQ(::chmod(programFolder.constData(), 0755), 0);
    StatusBarLabel *notice = nullptr;
    int stage = 0;
    run({}, [&] {
        notice = window().findChild<StatusBarLabel *>(QStringLiteral("sbStatusBar_notice"));
        switch (stage) {
        case 0:
            EXPECT_FALSE(notice->isVisible());
            addPong();
            ++stage;
            return false;
        case 1:
            if (!notice->isVisible())
                return false;
            EXPECT_TRUE(notice->wholeText().startsWith(QStringLiteral("No recovery copy of the project: ")))
                << notice->wholeText().toStdString();
            EXPECT_TRUE(notice->wholeText().contains(RecoveryStore::recoveryFolder()));
            EXPECT_TRUE(copies().isEmpty());
            ::chmod(programFolder.constData(), 0700);
            addPong();
            ++stage;
            return false;
        default:
            if (copies().isEmpty())
                return false;
            EXPECT_FALSE(notice->isVisible());
            main.quitRequested = true;
            return true;
        }
    });
    EXPECT_TRUE(boxes.shown.empty());
}

// Nothing is made for a start that changes nothing: the recovery folder comes with the first copy.
TEST_F(RecoveryCopyRun, aStartThatChangesNothingMakesNoRecoveryFolder)
{
    run({}, [&] {
        main.quitRequested = true;
        return true;
    });
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(tess::test::stateHome()) + "/tessaline"));
    EXPECT_TRUE(boxes.shown.empty());
}

// A left copy in which a file of the program's is a link to a file elsewhere is never opened:
// its question says why and offers to delete it; neither answer touches the file the link
// leads to, and the copy goes only with Yes.
TEST_F(RecoveryCopyRun, aLeftCopyHoldingALinkIsNotOpenedAndTheFileItLeadsToStays)
{
    const QString outside = folder + QStringLiteral("users-file");
    const QByteArray outsideText = "folder=/elsewhere/\nname=Outside\n";
    const struct
    {
        const char *file;
        MsgBoxResult answer;
    } rows[] = { { "project.ptp", MsgBoxResult::yes }, { "project.ptn", MsgBoxResult::yes },
        { "about", MsgBoxResult::yes }, { "about", MsgBoxResult::no } };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.file) + (row.answer == MsgBoxResult::yes ? ", yes" : ", no"));
        QFile users(outside);
        ASSERT_TRUE(users.open(QIODevice::WriteOnly | QIODevice::Truncate));
        users.write(outsideText);
        users.close();
        const QString copy
            = leaveCopy(pingProject(), benchAbout(folder, QDateTime::currentDateTimeUtc(), 31));
        const QString planted = copy + QLatin1String(row.file);
        QFile::remove(planted);
        ASSERT_TRUE(QFile::link(outside, planted));

        boxes.script = { row.answer };
        run({}, [&] {
            main.quitRequested = true;
            return true;
        });
        const QStringList asked = boxes.takeTexts();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(
            asked[0].startsWith(QStringLiteral("The recovery copy in %1 is not opened: it holds \"%2\" as "
                                               "a symbolic link")
                                    .arg(copy.chopped(1), QLatin1String(row.file))))
            << asked[0].toStdString();
        EXPECT_TRUE(asked[0].contains(QStringLiteral("Delete the recovery copy?")));
        EXPECT_EQ(sendNames(), QStringList());
        EXPECT_EQ(contentOf(outside), outsideText);
        EXPECT_EQ(copies(), row.answer == MsgBoxResult::yes ? QStringList() : QStringList { copy });
        for (RecoveryStore::LeftCopy &left : RecoveryStore::leftCopies())
            EXPECT_TRUE(RecoveryStore::discard(std::move(left)));
        EXPECT_EQ(contentOf(outside), outsideText);
    }
}

// A link put into the adopted copy's folder while the program runs is replaced when the copy is
// written again after the next change; the files the links led to stay as they were.
TEST_F(RecoveryCopyRun, theAdoptedCopyIsWrittenAgainWithoutFollowingALinkInItsFolder)
{
    const QString copy = leaveCopy(pingProject(), benchAbout(folder, QDateTime::currentDateTimeUtc(), 32));
    const QStringList files { QStringLiteral("project.ptp"), QStringLiteral("project.ptn"),
        QStringLiteral("about") };
    for (const QString &file : files) {
        QFile users(folder + file);
        ASSERT_TRUE(users.open(QIODevice::WriteOnly));
        users.write("the user's " + file.toUtf8());
    }
    const auto isPlainFile = [](const QString &path) {
        const QFileInfo info(path);
        return info.isFile() && !info.isSymLink();
    };
    boxes.script = { MsgBoxResult::yes };
    int stage = 0;
    run({}, [&] {
        if (stage++ == 0) {
            EXPECT_EQ(sendNames(), QStringList { QStringLiteral("Ping") });
            for (const QString &file : files) {
                QFile::remove(copy + file);
                EXPECT_TRUE(QFile::link(folder + file, copy + file));
            }
            window().findChild<QToolButton *>(QStringLiteral("imgLockDoc_0"))->click();
            QTest::keyClicks(window().rtfDoc(), QStringLiteral("Wired"));
            addPong();
            return false;
        }
        if (!isPlainFile(copy + QStringLiteral("about")))
            return false;
        main.quitRequested = true;
        return true;
    });
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(contentOf(folder + file), "the user's " + file.toUtf8());
        EXPECT_TRUE(isPlainFile(copy + file));
    }
    EXPECT_TRUE(contentOf(copy + QStringLiteral("project.ptp")).contains("Pong"));
}

// The project named on the command line of a start that recovers one is not opened over it: the
// recovered changes stay, asked about by no question that does not name them, and the user is
// told which files were not opened.
TEST_F(RecoveryCopyRun, aRecoveredProjectStaysOpenAndTheCommandLinesProjectIsNotOpened)
{
    const QString copy = leaveCopy(pingProject(), benchAbout(folder, QDateTime::currentDateTimeUtc(), 33));
    const QString other = folder + QStringLiteral("Other/");
    writeBench(other);
    boxes.script = { MsgBoxResult::yes };
    run({ other + QStringLiteral("Bench.ptp"), QStringLiteral("-m") }, [&] {
        EXPECT_EQ(ProgramSettings::projectPath, folder);
        EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("Bench"));
        EXPECT_TRUE(window().projectModified());
        EXPECT_TRUE(window().isMinimized());
        main.quitRequested = true;
        return true;
    });
    EXPECT_EQ(sendNames(), QStringList { QStringLiteral("Ping") });
    const QStringList shown = boxes.takeTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Tessaline ended without saving")));
    EXPECT_EQ(shown[1],
        QStringLiteral(
            "The recovered project stays open with its changes, which are not saved yet. Not opened "
            "from the command line:\n%1\n\nSave the recovered project, or discard its changes, before "
            "you open another one.")
            .arg(other + QStringLiteral("Bench.ptp")));
    EXPECT_EQ(copies(), QStringList { copy });
}

// Two copies of one project are told apart by the time of their change and the program that
// left each.
TEST_F(RecoveryCopyRun, twoCopiesOfOneProjectAreToldApartByTheirChangeAndProgram)
{
    const QDateTime changed = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const RecoveryStore::About first = benchAbout(folder, changed, 4101);
    const RecoveryStore::About second = benchAbout(folder, changed.addSecs(1), 4102);
    leaveCopy(pingProject(), second);
    leaveCopy(pingProject(), first);
    boxes.script = { MsgBoxResult::cancel, MsgBoxResult::cancel };
    run({}, [&] {
        main.quitRequested = true;
        return true;
    });
    const QStringList asked = boxes.takeTexts();
    ASSERT_EQ(asked.size(), 2);
    const auto localTime = [](const QDateTime &time) {
        return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    for (int index = 0; index < 2; ++index) {
        const RecoveryStore::About &about = index == 0 ? first : second;
        EXPECT_TRUE(asked[index].contains(QStringLiteral(
            "the project \"Bench\".\nLast change: %1, in the Tessaline started %2 (process %3).\n")
                                              .arg(localTime(about.changed), localTime(about.programStarted))
                                              .arg(about.programId)))
            << asked[index].toStdString();
    }
    EXPECT_EQ(copies().size(), 2);
}

// A side record with a name of 50 MB is read and quoted in a bounded piece; the name, which no
// file can carry, is not taken, and the project is recovered untitled.
TEST_F(RecoveryCopyRun, aHugeNameInTheSideRecordIsQuotedInABoundedPiece)
{
    const QString copy = leaveCopy(pingProject(), benchAbout(folder, QDateTime::currentDateTimeUtc(), 34));
    QFile about(copy + QStringLiteral("about"));
    ASSERT_TRUE(about.open(QIODevice::WriteOnly | QIODevice::Truncate));
    about.write("folder=" + QFile::encodeName(folder) + "\nname=" + QByteArray(50 * 1024 * 1024, 'N') + "\n");
    about.close();

    recoverUntitledPing();
    const QStringList asked = boxes.takeTexts();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_LT(asked[0].size(), 1000);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("the project \"NNNN")));
    EXPECT_TRUE(asked[0].contains(QStringLiteral("...\"")));
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Save then asks where to write it.")));
}

// A copy whose project file or notes the reader refuses is not opened: the reader names the file
// by the project's own name, then a question names the copy's file and offers to delete the copy,
// which otherwise stays for the next start.
TEST_F(RecoveryCopyRun, aCopyTheReaderRefusesIsNamedAndOfferedForDeletion)
{
    const struct
    {
        const char *refused;
        const char *told;
        MsgBoxResult answer;
    } rows[] = {
        { "project.ptp",
            "Error opening project file Bench.ptp (recovery copy)\n\nLine 1: ", MsgBoxResult::yes },
        { "project.ptn",
            "Error opening project documentation Bench.ptn (recovery copy) - check if file is already open "
            "in second application, e.g. Word.\n\nThis is not an RTF text.",
            MsgBoxResult::yes },
        { "project.ptn", "Error opening project documentation Bench.ptn (recovery copy)", MsgBoxResult::no },
    };
    for (const auto &row : rows) {
        const QString refused = QLatin1String(row.refused);
        SCOPED_TRACE(refused.toStdString() + (row.answer == MsgBoxResult::yes ? ", yes" : ", no"));
        const bool notes = refused == QLatin1String("project.ptn");
        const QString copy = leaveCopy(notes ? pingProject() : QByteArray("not a project\r\n"),
            benchAbout(folder, QDateTime::currentDateTimeUtc(), 35));
        if (notes) {
            QFile file(copy + refused);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Plain words where the notes were");
        }
        boxes.script = { MsgBoxResult::yes, MsgBoxResult::ok, row.answer };
        run({}, [&] {
            EXPECT_EQ(ProgramSettings::projectName, QString());
            EXPECT_FALSE(window().projectModified());
            main.quitRequested = true;
            return true;
        });
        const QStringList shown = boxes.takeTexts();
        ASSERT_EQ(shown.size(), 3);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Tessaline ended without saving")));
        EXPECT_TRUE(shown[1].startsWith(QLatin1String(row.told))) << shown[1].toStdString();
        EXPECT_FALSE(shown[1].contains(refused));
        EXPECT_TRUE(shown[2].startsWith(
            QStringLiteral("The recovery copy in %1 could not be opened: its file \"%2\" cannot be read.\n"
                           "It is a copy of the project \"Bench\". Last change: ")
                .arg(copy.chopped(1), refused)))
            << shown[2].toStdString();
        EXPECT_TRUE(shown[2].contains(QStringLiteral("Delete the recovery copy?")));
        EXPECT_EQ(sendNames(), QStringList());
        if (row.answer == MsgBoxResult::yes) {
            EXPECT_FALSE(QFileInfo::exists(copy));
            EXPECT_TRUE(QDir(RecoveryStore::recoveryFolder()).isEmpty());
            continue;
        }
        EXPECT_EQ(copies(), QStringList { copy });
        // Kept, it is asked about again at the next start, where Yes deletes it.
        boxes.script = { MsgBoxResult::yes, MsgBoxResult::ok, MsgBoxResult::yes };
        run({}, [&] {
            main.quitRequested = true;
            return true;
        });
        EXPECT_EQ(boxes.takeTexts().size(), 3);
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
}

// Deleting a copy removes its whole folder, the folders in it and the links in it included; a link
// to a folder elsewhere is removed as a link, and the folder it leads to keeps all it holds.
TEST_F(RecoveryCopyRun, aDeletedCopyGoesWithAllItsFolderHoldsAndNothingALinkLeadsTo)
{
    const QString outside = folder + QStringLiteral("users-folder/");
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("inner")));
    const QStringList outsideFiles { QStringLiteral("users-folder/a"),
        QStringLiteral("users-folder/inner/b") };
    for (const QString &file : outsideFiles) {
        QFile users(folder + file);
        ASSERT_TRUE(users.open(QIODevice::WriteOnly));
        users.write("the user's " + file.toUtf8());
    }
    const QString copy = leaveCopy(pingProject(), benchAbout(folder, QDateTime::currentDateTimeUtc(), 36));
    ASSERT_TRUE(QDir().mkpath(copy + QStringLiteral("sub/deeper")));
    QFile inner(copy + QStringLiteral("sub/deeper/file"));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.close();
    ASSERT_TRUE(QFile::link(outside.chopped(1), copy + QStringLiteral("a-link")));
    ASSERT_TRUE(QFile::link(outside.chopped(1), copy + QStringLiteral("sub/deeper/z-link")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("a"), copy + QStringLiteral("sub/file-link")));

    boxes.script = { MsgBoxResult::yes };
    run({}, [&] {
        main.quitRequested = true;
        return true;
    });
    const QStringList asked = boxes.takeTexts();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(
        QStringLiteral("The recovery copy in %1 is not opened: it holds \"a-link\"").arg(copy.chopped(1))))
        << asked[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(QDir(RecoveryStore::recoveryFolder()).isEmpty());
    for (const QString &file : outsideFiles)
        EXPECT_EQ(contentOf(folder + file), "the user's " + file.toUtf8()) << file.toStdString();
}

// A copy that cannot be deleted whole (a folder in it that the user may not change) is told so and
// kept as a copy, asked about again at the next start, where it goes once it can.
TEST_F(RecoveryCopyRun, aCopyThatCannotBeDeletedWholeIsToldAndAskedAboutAgain)
{
    const QString copy = leaveCopy(pingProject(), benchAbout(folder, QDateTime::currentDateTimeUtc(), 37));
    const QString closed = copy + QStringLiteral("closed");
    ASSERT_TRUE(QDir().mkdir(closed));
    QFile inner(closed + QStringLiteral("/file"));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.close();
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0500), 0);
    const auto startAndQuit = [&] {
        run({}, [&] {
            main.quitRequested = true;
            return true;
        });
    };
    {
        const tess::test::ScopedFilePermissions permissions;
        boxes.script = { MsgBoxResult::yes };
        startAndQuit();
    }
    const QStringList told = boxes.takeTexts();
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].contains(QStringLiteral("it holds \"closed\"")));
    EXPECT_EQ(told[1],
        QStringLiteral(
            "Not all of the recovery copy in %1 could be deleted. The copy is kept and asked about "
            "again at the next start.")
            .arg(copy.chopped(1)));
    EXPECT_EQ(copies(), QStringList { copy });

    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
    boxes.script = { MsgBoxResult::yes };
    startAndQuit();
    EXPECT_EQ(boxes.takeTexts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(copy));
}
