// The logging dialog's and the HTML template editor's logic without widgets: loading the
// settings, the file-name preview, the save dialog, the checks of OK and what OK stores and saves.

#include "display/MdLogFileSettings.h"
#include "platform/ScopedInstall.h"
#include "platform/fakes/FakeFileDialog.h"
#include "platform/fakes/FakeMessageBox.h"
#include "project/HtmlTemplateEditorModel.h"
#include "project/LoggingDialogModel.h"
#include "project/UserSettings.h"
#include "project/settings/ProgramSettings.h"
#include "project/settings/SettingsStore.h"
#include "sequence/MdGetSpecialFolders.h"
#include "tests/common/qstring_printer.h"
#include "tests/common/scoped_log_settings.h"
#include "tests/common/scoped_user_settings.h"

#include <gtest/gtest.h>

namespace L = MdLogFile;

namespace {

using Focus = LoggingDialogModel::Focus;

// Compared word for word with what the message box fake recorded, so a change of the wording in
// the model has to be made here as well.
const QString noRepresentation
    = QStringLiteral("At least one representation type (ASCII, HEX, Decimal, Binary) must be chosen.");
const QString noBase = QStringLiteral("Please specify a log file directory and base name.");

// Reads what the settings store holds, not the variables in memory. A key that was never saved
// gives an empty optional, which is how the tests prove that nothing was saved.
std::optional<QString> stored(const char *section, const char *key)
{
    return SettingsStore::user().value(QLatin1String(section), QLatin1String(key));
}

// The scopes for the user and log settings are declared first, so they are destroyed last, after
// the model and the fakes. Each fake is declared before the ScopedInstall that refers to it for
// the same reason. The model comes last and finds everything in place.
class LoggingDialogModelTest : public testing::Test
{
protected:
    tess::test::ScopedUserSettings settings;
    tess::test::ScopedLogSettings logSettings;
    FakeMessageBox boxes;
    ScopedInstall<MessageBoxService> installedBoxes { boxes };
    FakeFileDialog fileDialogs;
    ScopedInstall<FileDialogService> installedFileDialogs { fileDialogs };
    LoggingDialogModel model;

    // Returns the texts without clearing the record. A test that goes through several cases has to
    // clear boxes.shown itself.
    QStringList messages() const
    {
        QStringList texts;
        for (const MessageBoxRequest &box : boxes.shown)
            texts.append(box.text);
        return texts;
    }
};

} // namespace

TEST_F(LoggingDialogModelTest, loadTakesTheSettingsAndADefaultBase)
{
    // The values are chosen to differ between neighbouring fields, so that a mix-up shows in the
    // result.
    L::logAscii = false;
    L::logHex = L::logBinary = true;
    L::logFormat = 2;
    L::logAppendMode = false;
    L::commWindowDisabled = true;
    L::logNoHeaders = true;
    L::logBaseFilePath = QStringLiteral("  /data/logs/run  ");
    // Set on purpose: load has to take back the mark a previous OK left, or a cancelled dialog
    // would look confirmed.
    model.okFlag = true;
    model.load();
    EXPECT_FALSE(model.okFlag);
    // The order is ASCII, HEX, decimal, binary, as in the preview and the checks of OK.
    EXPECT_EQ(model.controls.logged, (std::array<bool, 4> { false, true, false, true }));
    EXPECT_EQ(model.tmpLogFormat(), 2);
    EXPECT_FALSE(model.controls.append);
    EXPECT_TRUE(model.controls.commWindowDisabled);
    EXPECT_TRUE(model.controls.noHeaders);
    // Blanks around the stored base are dropped on loading.
    EXPECT_EQ(model.controls.logFileBase, QStringLiteral("/data/logs/run"));

    // No base yet: the project folder, else the documents folder, and "log".
    ProgramSettings::projectPath = QStringLiteral("/data/projects/");
    L::logBaseFilePath.clear();
    model.load();
    EXPECT_EQ(model.controls.logFileBase, QStringLiteral("/data/projects/log"));
    // The default is written back to the setting too, not just shown in the dialog.
    EXPECT_EQ(L::logBaseFilePath, QStringLiteral("/data/projects/log"));
    ProgramSettings::projectPath.clear();
    // Needed because the load above stored its default. With "/data/projects/log" still in the
    // setting, the next load would take that and never reach the documents folder.
    L::logBaseFilePath.clear();
    model.load();
    EXPECT_EQ(model.controls.logFileBase,
        MdGetSpecialFolders::getDocumentsFolder(QString()) + QStringLiteral("log"));
}

TEST_F(LoggingDialogModelTest, thePreviewNamesTheFilesOfTheBaseInTheFormatChosen)
{
    model.load();
    // The base is given with a suffix and an extension that the chosen format does not use:
    // "_dec.txt" is taken off to leave "/data/logs/run", and then "_asc.htm", "_hex.htm" and so on
    // are added.
    model.controls.logFileBase = QStringLiteral("/data/logs/run_dec.txt");
    model.controls.logged = { true, false, true, false };
    model.controls.format = 1;
    const LoggingDialogModel::Preview html = model.updateFileNamePreview();
    // The suffix typed is taken off before each representation's is added.
    EXPECT_EQ(html.fileNames,
        (std::array<QString, 4> { "/data/logs/run_asc.htm", "/data/logs/run_hex.htm",
            "/data/logs/run_dec.htm", "/data/logs/run_bin.htm" }));
    // Names are made for the unchecked representations as well; enabled tells which of them will
    // be written.
    EXPECT_EQ(html.enabled, (std::array<bool, 4> { true, false, true, false }));
    EXPECT_TRUE(html.htmlLinkVisible);
    // The link belongs to the HTML format, 1. Plain text, 0, and RTF, 2, hide it.
    for (const int16_t format : { 0, 2 }) {
        model.controls.format = format;
        EXPECT_FALSE(model.updateFileNamePreview().htmlLinkVisible) << format;
    }
    // Relies on the loop having left the format at 2, which gives the extension .rtf.
    EXPECT_EQ(model.updateFileNamePreview().fileNames[1], QStringLiteral("/data/logs/run_hex.rtf"));
}

TEST_F(LoggingDialogModelTest, okStoresTheChoicesAndSavesThem)
{
    model.load();
    // The fields are filled in the order of their declaration: base, format, append, the four
    // representations, communication window disabled, no headers. A field added or moved in the
    // struct changes what these values mean.
    model.controls
        = { QStringLiteral("  /data/logs/run_hex.htm "), 1, false, { false, true, true, false }, true, true };
    EXPECT_EQ(model.ok(), Focus::none);
    EXPECT_TRUE(model.okFlag);
    EXPECT_TRUE(boxes.shown.empty());
    // OK cleans the base in the same way as the preview: the blanks go, then ".htm" and "_hex",
    // which leaves "/data/logs/run".
    EXPECT_EQ(L::logBaseFilePath, QStringLiteral("/data/logs/run"));
    EXPECT_FALSE(L::logAscii);
    EXPECT_TRUE(L::logHex);
    EXPECT_TRUE(L::logDecimal);
    EXPECT_FALSE(L::logBinary);
    EXPECT_EQ(L::logFormat, 1);
    EXPECT_FALSE(L::logAppendMode);
    EXPECT_TRUE(L::commWindowDisabled);
    EXPECT_TRUE(L::logNoHeaders);
    // Saved at once, so the choices last even when logging does not start.
    EXPECT_EQ(stored("Settings", "LogBaseFilePath"), QStringLiteral("/data/logs/run"));
    // The store holds text, so the number is compared as "1" and the switch as "true".
    EXPECT_EQ(stored("LogFile", "Format"), QStringLiteral("1"));
    EXPECT_EQ(stored("LogFile", "HEX"), QStringLiteral("true"));
}

TEST_F(LoggingDialogModelTest, okRefusesWhatWouldNotNameALogFile)
{
    struct Case
    {
        std::array<bool, 4> logged;
        const char *base;
        Focus focus;
        QString message;
    };
    // One representation is checked in the cases that test the base, so the check of the
    // representations cannot be what refuses them. The first case is the reverse: a good base with
    // nothing checked.
    const std::array<bool, 4> ascii = { true, false, false, false };
    for (const Case &c : {
             Case { { false, false, false, false }, "/data/logs/run", Focus::checkLog0, noRepresentation },
             Case { ascii, "", Focus::logFileBase, noBase },
             // Blanks alone, a folder alone, or an extension alone name no file.
             Case { ascii, "   ", Focus::logFileBase, noBase },
             Case { ascii, "/data/logs/", Focus::logFileBase, noBase },
             Case { ascii, "/data/logs/ .txt", Focus::logFileBase, noBase },
             Case { ascii, "C:\\logs\\", Focus::logFileBase, noBase },
         }) {
        // The fixture is shared by the cases, so the message of the previous one has to go before
        // messages() is compared with a single text.
        boxes.shown.clear();
        // A recognisable earlier value. If OK stored anything before its checks were through, this
        // base would be replaced.
        L::logBaseFilePath = QStringLiteral("/earlier/run");
        model.load();
        model.controls.logged = c.logged;
        model.controls.logFileBase = QLatin1String(c.base);
        // The returned focus names the control the user has to correct, so it has to match the
        // message: the first representation box or the field for the base.
        EXPECT_EQ(model.ok(), c.focus) << c.base;
        EXPECT_FALSE(model.okFlag) << c.base;
        EXPECT_EQ(messages(), QStringList { c.message }) << c.base;
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Start Logging / Create Log File(s)"));
        EXPECT_EQ(boxes.shown[0].icon, MsgBoxIcon::exclamation);
        EXPECT_EQ(L::logBaseFilePath, QStringLiteral("/earlier/run")) << "nothing stored: " << c.base;
        EXPECT_FALSE(stored("LogFile", "ASCII").has_value()) << "nothing saved: " << c.base;
    }
    // A second OK after a representation was checked closes the dialog.
    model.controls.logged = { false, false, false, true };
    // The model still carries the last refused base, which has to be replaced as well for this OK
    // to pass.
    model.controls.logFileBase = QStringLiteral("/data/logs/run");
    EXPECT_EQ(model.ok(), Focus::none);
    EXPECT_TRUE(model.okFlag);
}

TEST_F(LoggingDialogModelTest, theSaveDialogChoosesFolderAndBaseName)
{
    model.load();
    model.controls.logFileBase = QStringLiteral(" /data/logs/run ");
    model.controls.format = 2;
    // The name chosen carries the suffix and extension of one log file. Both are taken off, so
    // "session_bin.rtf" becomes the base "session", from which the names of all representations
    // can be made.
    fileDialogs.script = { FileDialogChoice { QStringLiteral("/data/other/session_bin.rtf"), 0 } };
    EXPECT_TRUE(model.changeLogFileBase());
    EXPECT_EQ(model.controls.logFileBase, QStringLiteral("/data/other/session"));
    ASSERT_EQ(fileDialogs.shown.size(), 1u);
    const FileDialogRequest &request = fileDialogs.shown[0];
    EXPECT_EQ(request.title, QStringLiteral("Select log file directory and base name"));
    // The dialog opens in the folder of the present base, with the blanks trimmed and the closing
    // slash kept.
    EXPECT_EQ(request.folder, QStringLiteral("/data/logs/"));
    EXPECT_EQ(request.filters, QStringList { QStringLiteral("log file (RTF) (*.rtf)") });
    // The overwrite question comes when logging starts, for every file it writes.
    EXPECT_FALSE(request.confirmOverwrite);

    // Cancelled: nothing changes.
    model.controls.format = 0;
    // The one scripted choice has been used, and the fake then answers as if the user had
    // cancelled.
    EXPECT_FALSE(model.changeLogFileBase());
    EXPECT_EQ(model.controls.logFileBase, QStringLiteral("/data/other/session"));
    EXPECT_EQ(fileDialogs.shown[1].filters, QStringList { QStringLiteral("log file (plain text) (*.txt)") });
}

namespace {

// Widths as a proportional font gives them: 10 per character, 3 for the narrow "i".
int advanceOf(const QString &text)
{
    int width = 0;
    for (const QChar character : text)
        width += character == u'i' ? 3 : 10;
    return width;
}

} // namespace

TEST(LoggingDialogFileNameFit, aNameTooWideShowsTheLongestTailThatFits)
{
    // The ellipsis "... " is 40 wide. At 169 it leaves 129, room for the 12 characters of
    // "/run_asc.txt"; at 100 it leaves 60, which is "sc.txt".
    const QString path = QStringLiteral("/data/run_asc.txt"); // 170 wide
    struct Case
    {
        QString text;
        int width;
        QString shown;
    };
    // With the narrow letters, ".txt" takes 40 of the 60 left and six "i" take 18, 98 in all; a
    // seventh would make 101. The text "abcd" stays whole even at width 0 because it is no longer
    // than the ellipsis itself.
    const Case cases[] = {
        { path, 170, path },
        { path, 169, QStringLiteral("... /run_asc.txt") },
        { path, 100, QStringLiteral("... sc.txt") },
        // Narrow letters: more of the tail fits.
        { QStringLiteral("/data/iiiiiiiiii.txt"), 100, QStringLiteral("... iiiiii.txt") },
        // Nothing of it fits: "... " is as short as it gets.
        { path, 0, QStringLiteral("... ") },
        { QStringLiteral("abcd"), 0, QStringLiteral("abcd") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoggingDialogModel::fittedFileName(c.text, c.width, advanceOf), c.shown)
            << c.text.toStdString() << " in " << c.width;
}

// At every width the text shown is the one the one-character steps of the rule end at: whole
// when it fits, else the shortest cut of its head that fits (or "... " alone), so one character
// more of the tail would not fit.
TEST(LoggingDialogFileNameFit, everyWidthGetsTheFirstStepThatFits)
{
    const QString text = QStringLiteral("/home/iris/logs/mini/iiwiiwwi/trial_asc.htm");
    const QString ellipsis = QStringLiteral("... ");
    // Runs one past the full width, so the step from a shortened to a whole text is tested on both
    // sides. The mix of wide and narrow letters makes the steps uneven.
    for (int width = 0; width <= advanceOf(text) + 1; ++width) {
        const QString shown = LoggingDialogModel::fittedFileName(text, width, advanceOf);
        if (advanceOf(text) <= width) {
            EXPECT_EQ(shown, text) << width;
            continue;
        }
        ASSERT_TRUE(shown.startsWith(ellipsis)) << width;
        const qsizetype tail = shown.size() - ellipsis.size();
        EXPECT_TRUE(text.endsWith(shown.mid(ellipsis.size()))) << width;
        // An empty tail is accepted at any width: it is the last step, and the ellipsis remains
        // even where it does not fit.
        EXPECT_TRUE(advanceOf(shown) <= width || tail == 0) << width;
        // A tail of all but four characters is not asked for: with the four characters of the
        // ellipsis in front it would be as long as the whole text, which has already been found
        // too wide.
        if (tail + 1 < text.size() - ellipsis.size()) {
            EXPECT_GT(advanceOf(ellipsis + text.right(tail + 1)), width) << width;
        }
    }
}

// A path of 20,000 characters is fitted with a few measurements, not one per character cut.
TEST(LoggingDialogFileNameFit, aVeryLongPathTakesAFewMeasurements)
{
    const QString path = QStringLiteral("/data/") + QString(20000, u'x') + QStringLiteral("/run_asc.txt");
    int measured = 0;
    const QString shown = LoggingDialogModel::fittedFileName(path, 400, [&measured](const QString &text) {
        ++measured;
        return advanceOf(text);
    });
    // The width of 400 less 40 for the ellipsis leaves 360, which is 36 characters of 10.
    EXPECT_EQ(shown, QStringLiteral("... ") + path.right(36));
    // The path has 20,018 characters. Halving that range takes about 15 steps, so 20 leaves some
    // room for the first measurements, while cutting character by character would need thousands.
    EXPECT_LE(measured, 20);
}

TEST(HtmlTemplateEditorModelTest, okStoresAndSavesTheTemplatesAndDefaultsApplyAtOnce)
{
    tess::test::ScopedUserSettings settings;
    tess::test::ScopedLogSettings logSettings;
    // Taken before the templates are changed, while the built-in header is still in effect. The
    // second half of the test compares with this copy.
    const QString defaultHeader = L::htmlHeaderTemplate;
    HtmlTemplateEditorModel model;
    model.loadTemplates();
    EXPECT_EQ(model.boxes.header, defaultHeader);
    EXPECT_EQ(model.boxes.element, L::htmlDataElementTemplate);

    model.boxes = { QStringLiteral("<html><body>%HEADERMSG%\r\n"), QStringLiteral("</body></html>\r\n"),
        QStringLiteral("<i style=\"color:#%TEXTCOLOR%\">%DATA%</i>") };
    model.ok();
    EXPECT_EQ(L::htmlHeaderTemplate, QStringLiteral("<html><body>%HEADERMSG%\r\n"));
    EXPECT_EQ(L::htmlFooterTemplate, QStringLiteral("</body></html>\r\n"));
    EXPECT_EQ(L::htmlDataElementTemplate, QStringLiteral("<i style=\"color:#%TEXTCOLOR%\">%DATA%</i>"));
    // The templates are saved in the encoded form textToHexSetting gives, not as plain text; the
    // footer here contains a line end.
    EXPECT_EQ(stored("LogFile", "LogHTMLFooter"), ProgramSettings::textToHexSetting(L::htmlFooterTemplate));

    // "Back to Default" puts the built-in templates in effect without OK.
    HtmlTemplateEditorModel again;
    // Loads the templates changed above, so the default found afterwards has to come from
    // backToDefault and not from a model that was never changed.
    again.loadTemplates();
    again.backToDefault();
    EXPECT_EQ(again.boxes.header, defaultHeader);
    EXPECT_EQ(L::htmlHeaderTemplate, defaultHeader);
}
