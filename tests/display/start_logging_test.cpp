// The start of logging: the dialog, the question before existing files are overwritten (No
// shows the dialog again), then the files opened.

#include "display/LogFiles.h"
#include "display/MdLogFileSettings.h"
#include "display/StartLogging.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeMessageBox.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_log_settings.h"
#include "tests/display/fake_flush_timer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString overwriteQuestion = QStringLiteral(
    "There is already a file with the same name for at least one log file representation (ASCII, HEX, "
    "decimal or binary). Do you want to overwrite the file(s)?");

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// WriteOnly truncates, so old content is replaced, and the QFile destructor flushes and closes the
// file before the caller goes on.
void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The fake boxes and the logs stand before the ScopedInstall that refers to them, so they are
// built earlier and destroyed later. Keep that order when adding members.
class StartLogging : public testing::Test
{
protected:
    tess::test::ScopedLogSettings logSettings;
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    LogFiles logs { [] { return std::make_unique<displaytest::FakeFlushTimer>(); } };
    ScopedInstall<LogFiles> installedLogs { logs };
    QTemporaryDir dir;
    int dialogsShown = 0;

    // The base path has no ending; file() builds names such as run_hex.txt from it. HEX is
    // switched on here, while the tests also expect _asc.txt, so they rely on logAscii being on
    // already.
    StartLogging()
    {
        MdLogFile::logBaseFilePath = dir.filePath(QStringLiteral("run"));
        MdLogFile::logHex = true;
    }
    // Runs before any member is destroyed, so logging has ended when dir removes the folder and
    // its files.
    ~StartLogging() override { logs.stopLogging(true); }

    QString file(const char *suffix) const
    {
        return dir.filePath(QStringLiteral("run") + QLatin1String(suffix));
    }

    // The dialog answered with OK (storing `append`) or Cancel, one answer per showing.
    bool start(std::vector<bool> okAnswers, bool append)
    {
        // Counted anew for each call: a 0 after start() means the dialog was not asked for at all.
        dialogsShown = 0;
        return MdLogFile::startLogging([&, okAnswers] {
            // A showing beyond the list counts as Cancel, so a start that keeps coming back to the
            // dialog ends instead of looping. With { true } and the answer No, the second showing
            // returns false.
            const bool ok = static_cast<size_t>(dialogsShown) < okAnswers.size() && okAnswers[dialogsShown];
            ++dialogsShown;
            if (ok)
                MdLogFile::logAppendMode = append;
            return ok;
        });
    }
};

} // namespace

TEST_F(StartLogging, cancellingTheDialogStartsNothing)
{
    EXPECT_FALSE(start({ false }, false));
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_FALSE(logs.logging());
    EXPECT_FALSE(QFile::exists(file("_asc.txt")));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartLogging, newFilesOrAppendingStartWithoutAQuestion)
{
    ASSERT_TRUE(start({ true }, false));
    EXPECT_TRUE(logs.logging());
    EXPECT_EQ(MdLogFile::loggingState, 2);
    EXPECT_TRUE(QFile::exists(file("_asc.txt")));
    EXPECT_TRUE(QFile::exists(file("_hex.txt")));
    // Without this the next start would return true at once without the dialog, as logging would
    // still run.
    logs.stopLogging(false);

    // Appending never asks, and the earlier run stays.
    const QByteArray earlier = contentOf(file("_hex.txt"));
    ASSERT_TRUE(start({ true }, true));
    logs.stopLogging(false);
    EXPECT_TRUE(contentOf(file("_hex.txt")).startsWith(earlier));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartLogging, anExistingFileIsOverwrittenOnlyAfterYes)
{
    // Only the HEX file exists: one logged file is enough for the question.
    write(file("_hex.txt"), "earlier run");

    boxes.script = { MsgBoxResult::yes };
    ASSERT_TRUE(start({ true }, false));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, overwriteQuestion);
    EXPECT_EQ(boxes.shown[0].buttons, MsgBoxButtons::yesNo);
    EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::exclamation);
    EXPECT_EQ(boxes.shown[0].defaultButton, 1) << "No is the default";
    logs.stopLogging(false);
    EXPECT_FALSE(contentOf(file("_hex.txt")).contains("earlier run"));
}

TEST_F(StartLogging, noShowsTheDialogAgainAndItsCancelKeepsTheFiles)
{
    write(file("_asc.txt"), "earlier run");
    boxes.script = { MsgBoxResult::no };
    // The first showing is OK, the existing ASCII file brings the question, No brings the dialog
    // back and the second showing cancels: two dialogs, one question, false.
    EXPECT_FALSE(start({ true, false }, false));
    EXPECT_EQ(dialogsShown, 2);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_FALSE(logs.logging());
    EXPECT_EQ(contentOf(file("_asc.txt")), "earlier run");

    // No, then appending chosen in the dialog shown again: no second question.
    dialogsShown = 0;
    boxes.shown.clear();
    boxes.script = { MsgBoxResult::no };
    MdLogFile::logAppendMode = false;
    // start() would store the same append value at both showings, so the dialog is written out
    // here: the first showing leaves appending off and leads to the question, the second turns it
    // on.
    ASSERT_TRUE(MdLogFile::startLogging([&] {
        MdLogFile::logAppendMode = ++dialogsShown == 2;
        return true;
    }));
    EXPECT_EQ(dialogsShown, 2);
    EXPECT_EQ(boxes.shown.size(), 1u);
    logs.stopLogging(false);
    EXPECT_TRUE(contentOf(file("_asc.txt")).startsWith("earlier run"));
}

TEST_F(StartLogging, whileLoggingRunsNoDialogComes)
{
    ASSERT_TRUE(start({ true }, true));
    // Returns true because logging already runs. start() has set dialogsShown back to 0, so the 0
    // below belongs to this call.
    EXPECT_TRUE(start({ true }, true));
    EXPECT_EQ(dialogsShown, 0);
}

TEST_F(StartLogging, aFailedOpenEndsTheStartWithItsMessage)
{
    // The subfolder does not exist, so the files cannot be created, and as there is nothing to
    // overwrite the failure is the one box shown.
    MdLogFile::logBaseFilePath = dir.filePath(QStringLiteral("missing/run"));
    EXPECT_FALSE(start({ true }, false));
    EXPECT_FALSE(logs.logging());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Failed to create log file(s) - ")))
        << boxes.shown[0].text.toStdString();
}

// In a folder others may write, a link named like a log would send the log (or the cut of an
// appended RTF or HTML log) to the link's target: a log name that is a link is refused.
TEST_F(StartLogging, aLogNameThatIsASymbolicLinkIsRefusedAndItsTargetLeftAlone)
{
    const struct
    {
        int format;
        bool append;
        const char *ending;
        QByteArray target;
    } cases[] = {
        { MdLogFile::formatPlainText, false, "_hex.txt", "someone's file" },
        { MdLogFile::formatHtml, true, "_hex.htm", "<html><body>\r\nkept\r\n</body></html>\r\n" },
        { MdLogFile::formatRtf, true, "_hex.rtf", "{\\rtf1 kept\r\n}" },
    };
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    // Leaves HEX as the representation under test, so the message has to name the link made below.
    MdLogFile::logAscii = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ending);
        write(target, c.target);
        const QString link = file(c.ending);
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(target, link));
        MdLogFile::logFormat = c.format;
        boxes.shown.clear();
        // Needed when not appending: the link's target exists, so the overwrite question may come
        // before the refusal. The check below therefore takes the last text.
        boxes.script = { MsgBoxResult::yes };

        EXPECT_FALSE(start({ true }, c.append));
        EXPECT_FALSE(logs.logging());
        EXPECT_EQ(boxes.takeTexts().constLast(),
            QStringLiteral("Failed to create log file(s) - %1 is a symbolic link. Log files are not written "
                           "through links.")
                .arg(link));
        // Neither the target nor the link may change: a start that deleted the link and created a
        // plain file would pass this check and fail the next.
        EXPECT_EQ(contentOf(target), c.target);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}
