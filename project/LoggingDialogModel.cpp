/*
 * Moves logging choices between the global logging settings and a set of dialog controls. load
 * fills the controls; the preview and the save dialog then work on the controls, so what the user
 * changes reaches the settings only when ok has checked it. The preview, the save dialog and ok
 * each split the base path into folder and base name and join it again, which keeps the path in
 * one form.
 */
#include "project/LoggingDialogModel.h"

#include "display/LogFileNames.h"
#include "display/MdLogFileSettings.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "project/UserSettings.h"
#include "project/settings/ProgramSettings.h"
#include "sequence/MdGetSpecialFolders.h"

#include <algorithm>

const QString LoggingDialogModel::caption = QStringLiteral("Start Logging / Create Log File(s)");

namespace {

constexpr std::array<const char *, 3> fileFilters
    = { "log file (plain text) (*.txt)", "log file (HTML) (*.htm)", "log file (RTF) (*.rtf)" };

void warn(const QString &text)
{
    MessageBoxService::current().show(
        { text, MsgBoxButtons::okOnly, MsgBoxIcon::exclamation, 0, LoggingDialogModel::caption });
}

QString joined(const MdLogFile::SplitLogFileName &split)
{
    return split.folder + split.baseName;
}

} // namespace

void LoggingDialogModel::load()
{
    namespace L = MdLogFile;
    okFlag = false;
    controls.logged = { L::logAscii, L::logHex, L::logDecimal, L::logBinary };
    // A stored format outside 0 to 2 moves to the nearest end, so 5 becomes 2.
    controls.format = std::clamp<int16_t>(L::logFormat, 0, 2);
    controls.append = L::logAppendMode;
    controls.commWindowDisabled = L::commWindowDisabled;
    controls.noHeaders = L::logNoHeaders;
    if (L::logBaseFilePath.isEmpty()) {
        const QString folder = ProgramSettings::projectPath.isEmpty()
            ? MdGetSpecialFolders::getDocumentsFolder(QString())
            : ProgramSettings::projectPath;
        // The default goes into the setting itself, not just into the control, so it stays there
        // even when the dialog is cancelled. "log" is appended without a separator, so the folder
        // text has to bring its own.
        L::logBaseFilePath = folder + QStringLiteral("log");
    }
    controls.logFileBase = L::logBaseFilePath.trimmed();
}

LoggingDialogModel::Preview LoggingDialogModel::updateFileNamePreview()
{
    const QString base = joined(MdLogFile::splitLogFileName(controls.logFileBase));
    Preview preview;
    for (size_t representation = 0; representation < preview.fileNames.size(); ++representation) {
        // Names are built for all four representations, ticked or not; the enabled flag alone
        // tells which of them are logged.
        preview.fileNames[representation]
            = MdLogFile::getLogFileName(static_cast<int>(representation), tmpLogFormat(), base);
        preview.enabled[representation] = controls.logged[representation];
    }
    preview.htmlLinkVisible = tmpLogFormat() == 1;
    return preview;
}

bool LoggingDialogModel::changeLogFileBase()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Select log file directory and base name");
    request.folder = MdLogFile::splitLogFileName(controls.logFileBase.trimmed()).folder;
    // The dialog offers a single filter, that of the chosen format; the clamp keeps the index
    // inside the three entries.
    request.filters
        = { QLatin1String(fileFilters.at(static_cast<size_t>(std::clamp<int16_t>(tmpLogFormat(), 0, 2)))) };
    // Several files are written, not the one chosen: the overwrite question comes later.
    request.confirmOverwrite = false;
    const FileDialogChoice choice = FileDialogService::current().getSaveFileName(request);
    if (choice.cancelled())
        return false;
    controls.logFileBase = joined(MdLogFile::splitLogFileName(choice.path));
    return true;
}

LoggingDialogModel::Focus LoggingDialogModel::ok()
{
    // Cleared first, so that a refusal does not leave the flag of an earlier success standing.
    okFlag = false;
    if (std::none_of(controls.logged.begin(), controls.logged.end(), [](bool logged) { return logged; })) {
        warn(
            QStringLiteral("At least one representation type (ASCII, HEX, Decimal, Binary) must be chosen."));
        return Focus::checkLog0;
    }
    // A base of blanks, or a folder without a name, would put nameless files somewhere else.
    const QString base = storedBase();
    if (MdLogFile::splitLogFileName(base).baseName.isEmpty()) {
        warn(QStringLiteral("Please specify a log file directory and base name."));
        return Focus::logFileBase;
    }

    namespace L = MdLogFile;
    // Stored only after both checks, so a refusal leaves the settings as they were.
    L::logAscii = controls.logged[0];
    L::logHex = controls.logged[1];
    L::logDecimal = controls.logged[2];
    L::logBinary = controls.logged[3];
    L::logFormat = tmpLogFormat();
    L::logAppendMode = controls.append;
    L::commWindowDisabled = controls.commWindowDisabled;
    L::logNoHeaders = controls.noHeaders;
    L::logBaseFilePath = base;
    ProgramSettings::saveUserSettings(false);
    okFlag = true;
    return Focus::none;
}

QString LoggingDialogModel::storedBase() const
{
    // Trimmed again after the split, because taking off the extension can leave a blank at the
    // end, as with "run .txt".
    return joined(MdLogFile::splitLogFileName(controls.logFileBase.trimmed())).trimmed();
}

QString LoggingDialogModel::fittedFileName(
    const QString &text, int width, const std::function<int(const QString &)> &advance)
{
    static const QString ellipsis = QStringLiteral("... ");
    // A text of up to four characters is returned whole even when too wide, since "... " is no
    // shorter.
    if (text.size() <= ellipsis.size() || advance(text) <= width)
        return text;
    // Shortened by `cut` characters: "... " in place of the first ones. A longer cut is never
    // wider, so the shortest cut that fits is found by halving; the longest cut leaves "... ".
    const auto shortened = [&](qsizetype cut) { return ellipsis + text.mid(ellipsis.size() + cut); };
    // The longest cut is accepted without being measured, so in a very narrow label even the
    // result can be too wide. For 24 characters the bounds start at 0 and 20 and the first cut
    // tried is 10, which keeps the last 10 characters.
    qsizetype fits = text.size() - ellipsis.size();
    qsizetype tooWide = 0;
    // Stops when the bounds are neighbours; halving a gap of 1 would try tooWide again without
    // end.
    while (fits - tooWide > 1) {
        const qsizetype cut = tooWide + (fits - tooWide) / 2;
        if (advance(shortened(cut)) <= width)
            fits = cut;
        else
            tooWide = cut;
    }
    return shortened(fits);
}
