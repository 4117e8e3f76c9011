/*
 * Checks what the main window does with files dragged onto it: which it accepts, which project
 * opens, and what has to happen first. The fixture saves a small project with notes to a temporary
 * folder and then starts a new, empty one. Each drag is sent to the native window, and the cases
 * read the answered action, the project's name and the number of send sequences. Project and
 * sequence data live outside the fixture, so cases reset them between rounds.
 */
#include "project/ProjectLifeCycle.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/modSequenceManagement.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/sequence_lists.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Files built by hand into the data of a drag, as the desktop hands them over.
std::unique_ptr<QMimeData> filesData(const QStringList &paths)
{
    // The caller owns the data and must keep it alive during the drag, because the drag events
    // only point to it. A temporary in the call's argument lasts long enough.
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

class MainWindowDrops : public uitest::LoadedMainWindow
{
protected:
    MainWindowDrops()
    {
        // The project Demo with one send sequence, its notes beside it, and a text file.
        modSequenceManagement::allocateSequenceLists();
        tess::test::addSend(QStringLiteral("Ping"), { 0x50 });
        window->EnableSave();
        // The notes are typed while no sequence is selected, then the display moves to the first
        // send sequence before the save.
        window->showSequenceDoc(-1, -1);
        window->rtfDoc()->setPlainText(QStringLiteral("Demo notes."));
        window->showSequenceDoc(0, -1);
        int16_t version = 0;
        EXPECT_TRUE(ProgramSettings::saveProjectFile(folder(), QStringLiteral("Demo"), version));
        EXPECT_TRUE(QFile::exists(file("Demo.ptn")));
        writeFile("Readme.txt", "read me");
        // Empties the project again, so that finding Demo later shows that a drop opened it.
        ProgramSettings::newProject();
        // The window must be shown before a drag, because the drag events go to its native window
        // handle.
        window->show();
        QApplication::processEvents();
    }
    // The sequence lists are shared by the whole program; without this the next case would start
    // with the loaded ones.
    ~MainWindowDrops() override { modSequenceManagement::allocateSequenceLists(); }

    // Ends in a slash, so file names can be appended directly.
    QString folder() const { return m_folder.path() + QLatin1Char('/'); }
    QString file(const char *name) const { return folder() + QLatin1String(name); }

    void writeFile(const char *name, const QByteArray &bytes) const
    {
        QFile written(file(name));
        // A failed assertion leaves only this function; the constructor that called it goes on.
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(bytes);
    }

    template <class T = QWidget> T *control(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Drags data over the middle of target and drops it there, as the desktop does: through the
    // window, which hands the drag to the widget under the pointer or the first of its parents
    // that takes drops. Answers the action offered while dragging (IgnoreAction: no drop).
    Qt::DropAction dragAndDrop(QWidget *target, const QMimeData &data, bool drop = true)
    {
        QWindow *handle = window->windowHandle();
        // The centre of the target in window coordinates decides which widget receives the drag,
        // so nothing may cover that point.
        const QPointF at = target->mapTo(window, target->rect().center());
        QDragEnterEvent enter(
            at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &enter);
        // The proposed action counts only when the drag was accepted.
        const Qt::DropAction over = enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
        if (drop && enter.isAccepted()) {
            QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &dropped);
        } else {
            // Also sent after a refused drag, so that the window has finished with it before the
            // next one begins.
            QDragLeaveEvent leave;
            QApplication::sendEvent(handle, &leave);
        }
        return over;
    }

    QWidget *title() const { return control("lblTitle_1"); }

    static QString openedProject() { return ProgramSettings::projectName; }
    static int16_t sendCount() { return modSequenceManagement::sendSeqCount; }

private:
    QTemporaryDir m_folder;
};

TEST_F(MainWindowDrops, theFirstProjectOrNotesFileOfTheListIsTakenWhateverItsCase)
{
    // These drags end without a drop, so no project opens. The fixture writes no file spelled
    // DEMO.PTP, yet it is taken: the name's ending decides, in either case.
    const struct
    {
        QStringList files;
        bool taken;
    } cases[] = {
        { { "Readme.txt" }, false },
        { { "Readme.txt", "Demo.ptp" }, true },
        { { "DEMO.PTP" }, true },
        { { "Demo.ptn" }, true },
        { {}, false },
    };
    for (const auto &c : cases) {
        QStringList paths;
        for (const QString &name : c.files)
            paths.append(folder() + name);
        EXPECT_EQ(dragAndDrop(title(), *filesData(paths), false), c.taken ? Qt::CopyAction : Qt::IgnoreAction)
            << c.files.join(QLatin1Char(',')).toStdString();
    }
    // Plain text that merely reads like a project's name carries no file and is refused.
    QMimeData text;
    text.setText(QStringLiteral("Demo.ptp"));
    EXPECT_EQ(dragAndDrop(title(), text, false), Qt::IgnoreAction);
}

TEST_F(MainWindowDrops, aDropOnTheWindowOrAControlWithoutDropsOfItsOwnOpensTheProject)
{
    const char *targets[] = { "lblTitle_0", "lblTitle_1", "lblTitle_2", "lblTitle_3", "SendSeqList1",
        "ReceiveSeqList1", "VimgSplitter", "HimgSplitter", "ScriptImgSplitter", "rtfDoc" };
    for (const char *target : targets) {
        // Without a reset for each target, Demo from the previous round would satisfy the checks.
        ProgramSettings::newProject();
        EXPECT_EQ(dragAndDrop(control(target), *filesData({ file("Readme.txt"), file("Demo.ptp") })),
            Qt::CopyAction)
            << target;
        EXPECT_EQ(openedProject(), QStringLiteral("Demo")) << target;
        // The one sequence, Ping, shows that the project's contents were loaded and not just its
        // name.
        EXPECT_EQ(sendCount(), 1) << target;
    }
}

TEST_F(MainWindowDrops, aNotesFileOpensTheProjectBesideIt)
{
    // Other.ptp does not exist; the first matching file of the list wins, so the notes file leads
    // to Demo.
    dragAndDrop(title(), *filesData({ file("Demo.ptn"), file("Other.ptp") }));
    EXPECT_EQ(openedProject(), QStringLiteral("Demo"));
    EXPECT_EQ(sendCount(), 1);
    EXPECT_EQ(window->rtfDoc()->toPlainText(), QStringLiteral("Demo notes."));
}

TEST_F(MainWindowDrops, theDocumentationBoxReportsACopyForAnyFileAndKeepsItsText)
{
    QTextEdit *box = control<QTextEdit>("rtfDoc");
    // The box accepts a drag that the title refuses, but the drop must neither insert the file's
    // path nor open anything.
    const QString before = box->toPlainText();
    EXPECT_EQ(dragAndDrop(box, *filesData({ file("Readme.txt") })), Qt::CopyAction);
    EXPECT_EQ(box->toPlainText(), before);
    EXPECT_EQ(openedProject(), QString());
}

TEST_F(MainWindowDrops, theCommunicationWindowsTakeNoFiles)
{
    auto *ascii = control<QAbstractScrollArea>("rtfWin_0");
    // A project file that other controls accept, so a refusal here comes from the target and not
    // from the file.
    const auto data = filesData({ file("Demo.ptp") });
    EXPECT_EQ(dragAndDrop(ascii, *data), Qt::IgnoreAction);
    EXPECT_EQ(openedProject(), QString());
}

TEST_F(MainWindowDrops, aModifiedProjectIsOfferedForSavingFirst)
{
    // Cancel keeps the new project; No gives up its changes and opens the dropped one.
    const struct
    {
        MsgBoxResult answer;
        bool opened;
    } cases[] = { { MsgBoxResult::cancel, false }, { MsgBoxResult::no, true } };
    for (const auto &c : cases) {
        ProgramSettings::newProject();
        // Marks the empty project as modified, which is what brings up the question.
        window->EnableSave();
        // The record of shown boxes is emptied each round, since the check below expects exactly
        // one. The script holds the single answer.
        boxes.shown.clear();
        boxes.script = { c.answer };
        dragAndDrop(title(), *filesData({ file("Demo.ptp") }));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Save changes for this project?"));
        EXPECT_EQ(openedProject(), c.opened ? QStringLiteral("Demo") : QString());
    }
}

TEST_F(MainWindowDrops, nothingIsDroppedWhileAModalDialogIsOpen)
{
    QDialog dialog(window);
    dialog.setModal(true);
    // open() returns at once, unlike exec(), so the drag can be made while the dialog is up.
    dialog.open();
    EXPECT_EQ(dragAndDrop(title(), *filesData({ file("Demo.ptp") })), Qt::IgnoreAction);
    dialog.reject();
    EXPECT_EQ(openedProject(), QString());
}

TEST_F(MainWindowDrops, aProjectDroppedWhileCommunicationRunsStopsItFirst)
{
    // Clearing the flag is enough to make communication count as running; no port is opened for
    // it.
    communication.commStopped = 0;
    dragAndDrop(title(), *filesData({ file("Demo.ptp") }));
    EXPECT_TRUE(communication.communicationStopped());
    EXPECT_EQ(openedProject(), QStringLiteral("Demo"));
}

} // namespace
