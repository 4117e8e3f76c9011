#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class CommunicationTurns;
struct SocketChannelEnvironment;
class EventPump;
class ProgramHost;

// What classifyArgument makes of a command-line argument.
enum class ArgumentKind : int16_t {
    projectFile = 0, // ends in ".ptp"
    notesFile = 3, // ends in ".ptn"
    startMinimized = 5, // "-m"
    unsupported = 7,
};

// The program's start-up, its idle pass and main loop, the command line, help by topic number,
// the product texts and the configuration summary for support mails. One object lives as long
// as the program and is reached through current(); tests make their own with a recording event
// pump and a scripted engine, so each starts fresh. GUI thread only.
class MdMain
{
public:
    // HTML Help commands as callers pass them.
    static constexpr int32_t helpContext = 15; // show the topic given as data
    static constexpr int32_t helpCloseAll = 18;
    // The idle pass's waits in milliseconds.
    static constexpr int32_t idleWaitMs = 15;
    static constexpr int32_t busyWaitMs = 5;
    static constexpr int32_t idleSleepMs = 1;

    MdMain(EventPump &pump, CommunicationTurns &communication);
    MdMain(const MdMain &) = delete;
    MdMain &operator=(const MdMain &) = delete;

    // The installed object, else one on the Qt event pump and MdCommunication::current().
    static MdMain &current();
    // Non-owning; nullptr restores the default object.
    static void install(MdMain *main);

    // Set by the main window's close request (and a failed library check): the main loop ends,
    // and the idle pass skips its work and the pending command.
    bool quitRequested = false;
    // The default help: the help folder beside the program, set at start-up; empty means the
    // program has no help.
    QString helpFile;
    // "Tessaline" until start-up sets "Tessaline V" major "." minor.
    QString applicationTitle = QStringLiteral("Tessaline");

    // The program's entry after the QApplication exists: checks the core library, reads the
    // tuning values, creates the channel objects, loads the main window through host, starts an
    // empty project, handles the arguments (argv after the toolkit took its own options), shows
    // the welcome dialog, runs the main loop and shuts down. Returns the process exit code: 1
    // when the core library check failed (after its message box, before any window), else 0.
    int Main(ProgramHost &host, const QStringList &arguments);

    // frmMain.MainLoop: returns at once when quitting; otherwise refreshes the main window,
    // marks the main loop started and runs idle passes until the quit flag is set.
    void runMainLoop();

    // One idle pass: events, indicators, the window output, the turns of a running
    // communication, the wait, then the pending command. A call made while a pass runs (from an
    // event handler inside it) returns at once.
    void idleProcessing();

    // Splits a command-line text at blanks and TABs outside double quotes; a pair of quotes
    // starts an argument even when nothing is between them. False, with arguments untouched,
    // for an empty text.
    static bool splitCommandLine(const QString &commandLine, QStringList &arguments);
    // Trimmed and compared without regard to case.
    static ArgumentKind classifyArgument(const QString &argument);
    // The argument itself when it names a folder, else the current folder followed by it.
    static QString completeArgumentPath(const QString &argument);

    // Shows help: command helpContext with a topic number as data. helpFile empty means the
    // default help. Tells the user when the program has no help or the topic is missing.
    void showHelp(int32_t command, int32_t data, const QString &helpFile = QString());
    // Closes every help window.
    void closeHelp();

    void setApplicationTitle();
    static QString productName();
    // "V" major "." minor "." revision.
    static QString versionString();
    // Refreshes the main window from the current state.
    void refreshStatusDisplay();
    // "Tessaline " version, the operating-system line and, with options, the user options.
    QString configurationSummary(bool withOptions);
    // The full summary on the clipboard, and a new mail to the support address.
    void mailToSupport();

private:
    bool checkCoreLibrary();
    SocketChannelEnvironment socketEnvironment();
    void handleArguments(ProgramHost &host, const QStringList &arguments, bool projectRecovered);
    void waitAfterPass(bool stopped, bool idle);

    EventPump &m_pump;
    CommunicationTurns &m_communication;
    ProgramHost *m_host = nullptr;
    bool m_passRunning = false;
};
