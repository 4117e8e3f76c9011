#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// The logging dialog without its widgets: what its controls hold, the file names it shows, the
// choice of folder and base name, and OK, which checks the choices and stores them as the
// logging settings (MdLogFile) and the user's settings. The dialog (frmSaveLogFileDlg) shows
// `controls`, writes what the user changed back into it before it calls a member, and shows
// the result; tests call the members directly. GUI thread only.
class LoggingDialogModel
{
public:
    // The dialog's caption, also the title of its messages.
    static const QString caption;

    // The control OK sends the focus to when it refuses.
    enum class Focus { none, checkLog0, logFileBase };

    struct Controls
    {
        QString logFileBase; // textLogFileBase: folder and base name
        int16_t format = 0; // the selected LogFileOption: 0 plain text, 1 HTML, 2 RTF
        bool append = true; // optAppend (1) selected, else optAppend (0)
        std::array<bool, 4> logged = {}; // CheckLog (0 to 3), indexed by representation
        bool commWindowDisabled = false; // chkLogCommWindowDisabled
        bool noHeaders = false; // chkLogNoHeaders
    };

    struct Preview
    {
        // labFileCreated (i): the file of representation i, shown enabled when it is logged.
        std::array<QString, 4> fileNames;
        std::array<bool, 4> enabled = {};
        bool htmlLinkVisible = false; // labelHtmlHeader
    };

    Controls controls;
    // OK was pressed with valid choices, which are stored.
    bool okFlag = false;
    // The format chosen: 0 plain text, 1 HTML, 2 RTF.
    int16_t tmpLogFormat() const { return controls.format; }

    // Takes the logging settings into the controls; an empty base path becomes the project
    // folder (else the documents folder) followed by "log".
    void load();
    // The file names of the base in the controls, in the format chosen.
    Preview updateFileNamePreview();
    // Asks for a file with the save dialog and puts its folder and base name into the base;
    // false (nothing changed) when the user cancelled.
    bool changeLogFileBase();
    // Checks that a representation is chosen and that the base names a file, then stores the
    // choices and saves the user settings (okFlag true). A refusal shows its message and tells
    // where the focus goes (okFlag false).
    Focus ok();

    // A file name as a preview label `width` wide shows it, `advance` giving the width of a text:
    // whole when it fits; else "... " and the longest tail of it that fits with it, or "... "
    // alone when none does. A path of any length costs about log2 of its length measurements.
    static QString fittedFileName(
        const QString &text, int width, const std::function<int(const QString &)> &advance);

private:
    // The base as stored: trimmed, a representation suffix and extension taken off.
    QString storedBase() const;
};
