// The welcome dialog: its choices carried out on Continue with the real main window and the
// sample projects beside the program, the skip flag, and when start-up shows it.

#include "platform/DesktopService.h"
#include "platform/HelpTopics.h"
#include "platform/fakes/FakeDesktopService.h"
#include "platform/widgets/QtServices.h"
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "sequence/PathHelpers.h"
#include "tests/common/modal_answer.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_state.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/frmWelcome.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

using tess::test::ModalAnswer;

class WelcomeDialog : public uitest::LoadedMainWindow
{
protected:
    WelcomeDialog()
    {
        main.helpFile = HelpViewer::defaultHelpFolder();
        help.pages = { HelpTopics::modemSample, HelpTopics::pingPongSample };
    }

    // Shows the dialog as the Help menu's helper does, picks the choice, ticks the box as
    // asked and presses Continue.
    void continueWith(int choice, bool skipNextTime, const std::function<void()> &show)
    {
        ModalAnswer answer(QStringLiteral("frmWelcome"), [&](QDialog &dialog) {
            dialog.findChild<QRadioButton *>(QStringLiteral("optAction_%1").arg(choice))->click();
            dialog.findChild<QCheckBox *>(QStringLiteral("chkSkipNextTime"))->setChecked(skipNextTime);
            dialog.findChild<QPushButton *>(QStringLiteral("cmdContinue"))->click();
            hiddenWhenDone = !dialog.isVisible();
        });
        show();
        EXPECT_TRUE(answer.answered());
    }

    QList<int32_t> helpTopicsShown() const
    {
        QList<int32_t> topics;
        for (const FakeHelpViewer::Request &request : help.asked)
            topics.append(request.topic);
        return topics;
    }

    tess::test::ScopedValue<bool> skipFlag { ProgramSettings::skipWelcomeScreen, false };
    FakeDesktopService desktop;
    ScopedInstall<DesktopService> installedDesktop { desktop };
    bool hiddenWhenDone = false;
};

class WelcomeAtStartUp : public uitest::MainWindow
{
};

// What the documentation area shows once the program has started and its window has taken the
// focus: the title and the text of the box.
struct ShownDocumentation
{
    QString title;
    QString text;
};

class DocumentationAtStartUp : public uitest::MainWindow
{
protected:
    DocumentationAtStartUp() { help.pages = { HelpTopics::modemSample }; }

    // Runs the program's start with the arguments; a few passes of its main loop later, what
    // the area shows is taken and the window closed.
    ShownDocumentation afterStartWith(const QStringList &arguments)
    {
        ShownDocumentation shown;
        ProgramWindows windows;
        pump.passes = 0;
        pump.afterEvents = [&](int pass) {
            if (pass < 5)
                return;
            frmMain *window = windows.mainWindow();
            shown.title = window->findChild<QLabel *>(QStringLiteral("lblTitle_3"))->text();
            shown.text = window->findChild<QTextEdit *>(QStringLiteral("rtfDoc"))->toPlainText();
            window->close();
        };
        EXPECT_EQ(main.Main(windows, arguments), 0);
        return shown;
    }
};

} // namespace

TEST_F(WelcomeDialog, opensWithItsTextsAndTheBlankProjectChosen)
{
    frmWelcome dialog(window);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Welcome to Tessaline"));
    EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("optAction_6"))->isChecked());
    EXPECT_FALSE(dialog.findChild<QCheckBox *>(QStringLiteral("chkSkipNextTime"))->isChecked());
    EXPECT_EQ(dialog.findChild<QRadioButton *>(QStringLiteral("optAction_0"))->text(),
        QStringLiteral("Open a sample / demo project for sending test commands to a standard analog modem"));
    // The folder as the user sees it here, not a Windows path.
    EXPECT_EQ(dialog.findChild<QRadioButton *>(QStringLiteral("optAction_4"))->text(),
        QStringLiteral("Explore the examples from the Tessaline Samples folder "));
    EXPECT_TRUE(dialog.findChild<QPushButton *>(QStringLiteral("cmdContinue"))->isDefault());
    EXPECT_EQ(frmWelcome::samplesFolder(), Common_Function::appPathWithSlash() + QStringLiteral("Samples/"));
}

TEST_F(WelcomeDialog, continueCarriesOutTheChoiceAndOnlyEverSetsTheSkipFlag)
{
    const QString samples = frmWelcome::samplesFolder();
    struct Case
    {
        int choice;
        bool tick;
        bool flagBefore;
        bool flagAfter;
        QString project;
        QList<int32_t> helpTopics;
    };
    const Case cases[] = {
        { frmWelcome::blankProject, false, false, false, QString(), {} },
        { frmWelcome::blankProject, true, false, true, QString(), {} },
        { frmWelcome::modemSample, false, true, true, QStringLiteral("ModemDiagnostics"),
            { HelpTopics::modemSample } },
        { frmWelcome::pingPongSample, true, false, true, QStringLiteral("PingPong"),
            { HelpTopics::pingPongSample } },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.choice);
        ProgramSettings::newProject();
        help.asked.clear();
        ProgramSettings::skipWelcomeScreen = row.flagBefore;

        continueWith(row.choice, row.tick, [&] { window->showWelcome(); });

        EXPECT_TRUE(hiddenWhenDone);
        EXPECT_EQ(ProgramSettings::skipWelcomeScreen, row.flagAfter);
        EXPECT_EQ(ProgramSettings::projectName, row.project);
        if (!row.project.isEmpty()) {
            EXPECT_EQ(ProgramSettings::projectPath, samples);
        }
        EXPECT_EQ(helpTopicsShown(), row.helpTopics);
        // A sample opens without a message, as File > Open opens it.
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    }
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_TRUE(fileDialogs.shown.empty());
}

TEST_F(WelcomeDialog, theSampleFolderOpensInTheFileManagerOrTheOpenDialog)
{
    continueWith(frmWelcome::exploreSamples, false, [&] { window->showWelcome(); });
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(frmWelcome::samplesFolder()));
    EXPECT_TRUE(boxes.shown.empty());

    // No file manager: the user learns where the examples are.
    desktop.answer = false;
    continueWith(frmWelcome::exploreSamples, false, [&] { window->showWelcome(); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
        QStringLiteral("No file manager could open the Samples folder. The examples are in:"));
    EXPECT_EQ(boxes.shown[0].wholeLine, QDir::cleanPath(frmWelcome::samplesFolder()));
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::information);
    boxes.shown.clear();

    fileDialogs.script.push_back({ frmWelcome::samplesFolder() + QStringLiteral("ModbusRtuMaster.ptp"), 0 });
    continueWith(frmWelcome::openExisting, false, [&] { window->showWelcome(); });
    ASSERT_EQ(fileDialogs.shown.size(), 1u);
    EXPECT_EQ(fileDialogs.shown[0].folder, frmWelcome::samplesFolder());
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("ModbusRtuMaster"));
    EXPECT_TRUE(boxes.shown.empty());
}

// Where no file manager opens the folder, the program's own message box names it on a line of
// its own, never broken at a "/", and all of it to be seen.
TEST_F(WelcomeDialog, theFolderNamedWhereNoFileManagerOpensItShowsWhole)
{
    desktop.answer = false;
    ScopedInstall<MessageBoxService> programBoxes { QtServices::messageBox() };
    const QString folder = QDir::cleanPath(frmWelcome::samplesFolder());
    ASSERT_GE(folder.count(u'/'), 3) << "a path with folders to break at";
    QString shown;
    int linesOfThePath = 0;
    bool wholeInTheBox = false;
    // The box has no name; it is the modal window that comes once the dialog has gone.
    ModalAnswer box(QString(), [&](QDialog &dialog) {
        const auto *label = dialog.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // The label's text laid out as the label lays it out, at its width.
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        if (label->textFormat() == Qt::RichText)
            document.setHtml(label->text());
        else
            document.setPlainText(label->text());
        document.setTextWidth(label->contentsRect().width());
        shown = document.toPlainText();
        const int at = int(shown.indexOf(folder));
        if (at >= 0) {
            const QTextBlock block = document.findBlock(at);
            const QTextLayout &layout = *block.layout();
            const int first = layout.lineForTextPosition(at - block.position()).lineNumber();
            const int last
                = layout.lineForTextPosition(at - block.position() + int(folder.size()) - 1).lineNumber();
            linesOfThePath = last - first + 1;
            wholeInTheBox = document.idealWidth() <= label->contentsRect().width();
        }
        dialog.accept();
    });
    continueWith(frmWelcome::exploreSamples, false, [&] { window->showWelcome(); });
    ASSERT_TRUE(box.answered());
    EXPECT_EQ(shown,
        QStringLiteral("No file manager could open the Samples folder. The examples are in:\n") + folder);
    EXPECT_EQ(linesOfThePath, 1);
    EXPECT_TRUE(wholeInTheBox);
}

// A script beside a sample is never mentioned, while File > Open of the same file mentions it.
TEST_F(WelcomeDialog, aSampleNeverShowsTheScriptHint)
{
    const QString script = frmWelcome::samplesFolder() + QStringLiteral("PingPong_auto.pts");
    ASSERT_FALSE(QFile::exists(script));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto removeScript = qScopeGuard([&] { QFile::remove(script); });

    continueWith(frmWelcome::pingPongSample, false, [&] { window->showWelcome(); });
    EXPECT_EQ(ProgramSettings::projectName, QStringLiteral("PingPong"));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();

    fileDialogs.script.push_back({ frmWelcome::samplesFolder() + QStringLiteral("PingPong.ptp"), 0 });
    continueWith(frmWelcome::openExisting, false, [&] { window->showWelcome(); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        QStringLiteral("This project also has an accompanying Tessaline script (_auto.pts file).")));
}

// A sample replaces the project only after the question whether to save it.
TEST_F(WelcomeDialog, aModifiedProjectIsKeptWhenTheSaveQuestionIsCancelled)
{
    window->EnableSave();
    boxes.script.push_back(MsgBoxResult::cancel);

    continueWith(frmWelcome::pingPongSample, false, [&] { window->showWelcome(); });

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Save changes for this project?"));
    EXPECT_TRUE(ProgramSettings::projectName.isEmpty());
    EXPECT_TRUE(window->projectModified());
}

// From the Help menu the dialog comes back at the next start unless the box is ticked again.
TEST_F(WelcomeDialog, theHelpMenuEntryLetsTheDialogShowAgainAtStartUp)
{
    QAction *item = window->findChild<QAction *>(QStringLiteral("mnuHelpWelcome"));
    ASSERT_NE(item, nullptr);
    ProgramSettings::skipWelcomeScreen = true;
    continueWith(frmWelcome::blankProject, false, [&] { item->trigger(); });
    EXPECT_FALSE(ProgramSettings::skipWelcomeScreen);

    continueWith(frmWelcome::blankProject, true, [&] { item->trigger(); });
    EXPECT_TRUE(ProgramSettings::skipWelcomeScreen);
}

TEST_F(WelcomeAtStartUp, showsWithoutArgumentsUnlessSwitchedOff)
{
    struct Case
    {
        QStringList arguments;
        bool skipStored;
        bool shown;
    };
    const Case cases[] = {
        { {}, false, true },
        { {}, true, false },
        { { QStringLiteral("-m") }, false, false },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString() + (row.skipStored ? " skip" : ""));
        SettingsStore::user().setValue(QStringLiteral("Settings"), QStringLiteral("SkipWelcomeScreen"),
            row.skipStored ? QStringLiteral("true") : QStringLiteral("false"));
        ProgramWindows windows;
        bool mainLoopRunning = false;
        ModalAnswer welcome(QStringLiteral("frmWelcome"), [&](QDialog &dialog) {
            mainLoopRunning = windows.mainWindow()->mainLoopStarted();
            dialog.findChild<QPushButton *>(QStringLiteral("cmdContinue"))->click();
        });
        pump.passes = 0;
        pump.afterEvents = [&](int pass) {
            if (pass == 2)
                windows.mainWindow()->close();
        };

        EXPECT_EQ(main.Main(windows, row.arguments), 0);
        EXPECT_EQ(welcome.answered(), row.shown);
        // Before the main loop, on the loaded window.
        EXPECT_FALSE(mainLoopRunning);
    }
}

// A documented project opened as the program starts shows its notes, also once its window has
// taken the focus and with it the send list.
TEST_F(DocumentationAtStartUp, aProjectOnTheCommandLineShowsItsNotes)
{
    const ShownDocumentation shown
        = afterStartWith({ frmWelcome::samplesFolder() + QStringLiteral("PingPong.ptp") });
    EXPECT_EQ(shown.title, QStringLiteral("About project PingPong.ptp"));
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Ping Pong"))) << shown.text.toStdString();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
}

TEST_F(DocumentationAtStartUp, aSampleFromTheWelcomeDialogShowsItsNotes)
{
    SettingsStore::user().setValue(
        QStringLiteral("Settings"), QStringLiteral("SkipWelcomeScreen"), QStringLiteral("false"));
    ModalAnswer welcome(QStringLiteral("frmWelcome"), [](QDialog &dialog) {
        dialog.findChild<QRadioButton *>(QStringLiteral("optAction_%1").arg(frmWelcome::modemSample))
            ->click();
        dialog.findChild<QPushButton *>(QStringLiteral("cmdContinue"))->click();
    });
    const ShownDocumentation shown = afterStartWith({});
    ASSERT_TRUE(welcome.answered());
    EXPECT_EQ(shown.title, QStringLiteral("About project ModemDiagnostics.ptp"));
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Modem diagnostics"))) << shown.text.toStdString();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
}
