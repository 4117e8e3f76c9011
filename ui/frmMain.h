#pragma once

#include "comm/MdMain.h"
#include "editors/ClProjectNotesMgr.h"
#include "sequence/MainWindowServices.h"
#include "ui/FindDialogState.h"
#include "ui/MainWindowLayout.h"
#include "ui/PendingCommands.h"
#include "ui/ToolbarIcons.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class CommDataRenderer;
class CommWindows;
class LayoutSplitter;
class MainWindowCommHost;
class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QDropEvent;
class QKeyEvent;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTextDocument;
class QTextEdit;
class SequenceListColumn;
class frmFind;
class FlowControlPanel;
class StatusBar;

// The program's one top-level window: its life cycle (load, close request, unload), the
// pending-command dispatcher and the main loop, and the main window's side of the services the
// engine, the display and the lists call. The window lays out its controls itself, in twips
// (MainWindowLayout), from three splitter positions and the two area flags. GUI thread only.
class frmMain final : public QMainWindow, public MainWindowServices
{
    Q_OBJECT

public:
    // Why the window is asked to close: by the user (close box, system menu, File > Exit) or
    // by the desktop session ending (log-off, shutdown).
    enum class CloseReason { user, sessionEnd };

    // The communication windows show the renderer's window buffers; it must outlive the window.
    explicit frmMain(CommDataRenderer &renderer, QWidget *parent = nullptr);
    ~frmMain() override;

    // The load: tab strips and the communication-window area, the user settings, the channel
    // settings handed to both channel objects, and the first refresh. Starts no timer and opens
    // no channel.
    void Form_Load();
    // Runs idle passes until the quit flag is set.
    void MainLoop();
    // The close request: true when the window may close. A user's close asks to save a
    // modified project (Cancel keeps the program running), sets the quit flag and saves the
    // path settings and the text setup; a session end asks and saves nothing. Both stop the
    // communication.
    bool Form_QueryUnload(CloseReason reason);
    // Closes the help windows, detaches the outside driver, releases the channel objects, stops
    // logging (errors ignored; an unload without a close request comes after an internal error)
    // and closes every other window still open.
    void Form_Unload();

    // True when the current project may be discarded: not modified, or the user answered No,
    // or Yes and the save succeeded.
    bool VerifyIfSaveActualProject();
    // Clears the modified state and disables saving.
    void DisableSave();
    // The caption: "Tessaline", and " - Project: " and the name when a project is named.
    void setWindowCaption();

    // The four communication windows with their tab strip, overlays and popup menu.
    CommWindows &commWindows() const { return *m_commWindows; }
    // Edit > Clear Communication Window and the pending command "Clean".
    void mnuEditClearCommunicationWindow_Click();
    // Status-bar panel 2: the overload warning as its tool tip with the first warning picture,
    // or its normal tip without a picture.
    void setDisplayModePanel(const QString &toolTip, bool warning);
    // One tick of the status bar's animation timer TimerAnimation (603 ms, running from the
    // start): panel 1's activity picture for the state and the channels' data since the last
    // tick (consuming that record), and the overload warning's blink in panel 2 while the display
    // is too slow. A picture is written only when it changes.
    void TimerAnimation_Timer();

    // Shows the sequence lists or collapses them to a button (Shift+F12); shown again, they
    // are redrawn.
    void setSequenceVisibility(bool visible);
    bool sequenceListsVisible() const { return m_layout.sequenceListsVisible; }
    SequenceListColumn &sequenceLists() const { return *m_sequenceLists; }

    // Layout (see MainWindowLayout): the rectangles of the controls in twips, the splitter
    // positions among them, which the placement saves and restores.
    MainWindowLayout::Form &layoutForm() { return m_layout; }
    // The relayout of the Resize event, also run by the central refresh.
    void Form_Resize();
    double getClientAreaTop() const { return MainWindowLayout::getClientAreaTop(m_layout); }
    void SizeControlsLeftRight(double x);
    void SizeControlsSequenceLists(double top);
    void SizeControlsCommAndDoc(double y);
    // Shows or minimizes the documentation area (F12); either way the notes end up locked.
    void setDocAndScriptVisibility(bool visible);
    bool docAreaVisible() const { return m_layout.docAreaVisible; }
    // Selects documentation tab tab (1-based; 0 keeps the selected one) and shows its title and
    // box while the area is shown.
    void setDocAndScriptTabs(int tab);

    // Opens the send or the receive sequence editor modally on the sequence at index (the
    // count for a new one); run by the pending commands "EditSendSeq" and "EditReceiveSeq".
    using SequenceEditor = std::function<void(int16_t index)>;
    void setSequenceEditors(SequenceEditor editSend, SequenceEditor editReceive);

    // The dispatcher whose handlers the command parts register.
    PendingCommandDispatcher &commands() { return m_commands; }
    const QString &pendingCommand() const { return m_commands.pendingCommand(); }

    // MainWindowServices
    bool mainLoopStarted() const override { return m_mainLoopStarted; }
    void setMainLoopStarted(bool started) override { m_mainLoopStarted = started; }
    bool nonmodalFindFormVisible() const override { return m_nonmodalFindFormVisible; }
    void setNonmodalFindFormVisible(bool visible) override { m_nonmodalFindFormVisible = visible; }
    bool displayTooSlowShown() const override { return m_displayTooSlowShown; }
    void setDisplayTooSlowShown(bool shown) override { m_displayTooSlowShown = shown; }
    bool projectModified() const override { return m_projectModified; }
    void setMainScreenDisplayStatus() override;
    void updateAdditionalIndicators() override;
    void copyCommWindowBuffers() override;
    QString caption() const override { return windowTitle(); }
    void setPendingCommand(const QString &command) override { m_commands.setPendingCommand(command); }
    void executeToolbarCommand() override { m_commands.executeToolbarCommand(); }
    void setSequencesDisplayMode(int16_t &representation) override;
    void setAdditionalClickLabels() override;
    void execUserStop() override;
    void keyboardConsoleKeyDown(int16_t &keyCode, int16_t &shift) override;
    void closeFindDialog() override;
    void mnuEditFindSequence_Click() override;
    void resetRepeatSend() override;
    void EnableSave() override;
    void RefreshSendSeqList1() override;
    void RefreshReceiveSeqList1() override;
    void mnuToolsStartSnapshotMode_Click() override;
    void mnuToolsStopSnapshotMode_Click() override;
    void mnuToolsStartLogging_Click() override;
    void mnuToolsStopLogging_Click() override;
    void showSequenceDoc(int16_t sendIndex, int16_t receiveIndex) override;

    // Documentation area: the project notes or one sequence's documentation in rtfDoc.
    // The area's notes manager: the only one that loads, compiles and saves the notes file.
    ClProjectNotesMgr notesMgr;
    // Reads the notes file (see ClProjectNotesMgr::LoadRTFContents); with addToExistingProject
    // the current project notes stay and only the added sequences get documentation. Resets the
    // area either way. False when the file exists but cannot be read.
    bool LoadDocumentation(const QString &notesFile, bool addToExistingProject, int16_t actionIdStartOffset,
        int16_t eventIdStartOffset);
    // Stores the shown text, writes or removes the notes file, and shows the same text again.
    bool SaveDocumentation(const QString &notesFile);
    // Shows the project notes, locked, without storing what the box held.
    void ResetSequenceDoc();
    // Locks or unlocks the notes against changes; the symbols show which.
    void setDocumentationLock(bool isLocked);
    // True when the notes may be changed; a refusal blinks the locked symbol off for 250 ms.
    bool checkDocEditable();
    QTextEdit *rtfDoc() const { return m_rtfDoc; }
    // The notes manager's work buffer; after a compile it holds the notes document.
    QTextDocument &rtfNotesHiddenBuffer() const { return *m_rtfNotesHiddenBuffer; }
    // Stores the shown text and compiles the notes document into rtfNotesHiddenBuffer; nullptr
    // when nothing is documented.
    const QTextDocument *compileNotesDocument();

    // File > Print Project... and File > Print Communication... (Ctrl+P, the pending command
    // "Print"); both are offered while communication is stopped.
    void mnuFilePrintProject_Click();
    void mnuFilePrintCommunication_Click();

    // Stops the communication and, when it is stopped, shows the project settings on tab tabIndex
    // (1 to 3); then, however it closed, hands the project's channel settings to both channel
    // objects and refreshes the window.
    void showProjectSettings(int tabIndex);

    // The options commands ("Options", "Options2", "ExpOptions", "ExpOptions2" and the editors'
    // shortcut link): stop the communication and, when it is stopped, show the options (tabs 1
    // to 4) or the expert options (tabs 1 and 2) on tab tabIndex, the first tab for any other
    // number; OK applies the options to the communication windows and refreshes the window.
    void showOptions(int tabIndex);
    void showExpertOptions(int tabIndex);

    // A new project: the find dialog forgets its tab, picks and sequence, and the next search
    // starts at the top.
    void resetFindDialogState();

    // The state display (status bar, modem-line lamps, click labels of the communication title
    // row). setStatusBar refreshes panels 2 to 5, the lamp panel and panel 1;
    // updateCommStatusPanel panel 1 alone; the lamps are repainted only when they change unless
    // forced. toggleStatusLine switches RTS (0) or DTR (1) where the user may.
    void setStatusBar();
    void updateCommStatusPanel();
    void updateStatusLinesIndicators(bool forceUpdate);
    void setStatusLineLamp(int index, bool isOn, bool forceUpdate);
    void toggleStatusLine(int index);
    void positionFlowControlPanel();
    // The throttled refresh reads this clock (seconds since midnight).
    void setIndicatorClock(std::function<double()> clock) { m_indicatorClock = std::move(clock); }

    // Shows the recent projects of the settings store in the File menu; while there are none,
    // the menu stays as it is.
    void refreshRecentFilesMenu();

    // Dropped files. True when data (of a drag) hold a project or notes file, the first of
    // its list, and no modal dialog is open; path and kind tell which.
    bool findDroppedProjectFile(const QMimeData *data, QString &path, ArgumentKind &kind) const;
    // A copy for such a file, otherwise no drop.
    void checkDragOver(QDropEvent &event) const;
    // After the save question, stops the communication and opens the dropped project, or the
    // notes with the project beside them.
    void handleDrop(QDropEvent &event);

    // Toolbar, menu states and icon sets. updateToolbarAndMenus enables and shows the toolbar
    // buttons and the menus for the program's state (run by the central refresh).
    // selectToolbarIconSet switches to set 0 (16 pixels) or 1 (20 pixels) and scales it to the
    // screen with rescaleToolbarImageLists. A toolbar button's object name is its key.
    void updateToolbarAndMenus();
    void selectToolbarIconSet(int index);
    void rescaleToolbarImageLists(QToolBar *toolbar);
    int toolbarIconSet() const { return m_toolbarIconSet; }
    QToolBar *tbToolBar() const { return m_tbToolBar; }
    QAction *toolbarButton(const QString &key) const;
    // Picture 0 or 1 of the overload warning, from the icon set in use.
    QPixmap overloadPicture(int which) const;

    // Help menu dialogs, modal with the window as owner: About...; the welcome dialog as
    // start-up shows it; and Welcome Screen and Examples..., which first lets the welcome
    // dialog show again at later start-ups.
    void mnuHelpAbout_Click();
    void showWelcome();
    void mnuHelpWelcome_Click();

    // The desktop session is ending: the next close request is a session end.
    void sessionEnding() { m_sessionEnding = true; }

    // The notes file's bytes for the project as it stands, the text being edited in the
    // documentation area included; nothing is stored or shown anew.
    QByteArray notesFileBytes() const { return notesMgr.currentFileBytes(m_docActionId, m_docEventId); }
    // A notice in the status bar, shown until it is replaced; an empty text removes it.
    void setStatusNotice(const QString &text);

    // --- Keys, keyboard console and the Tools menu's modes -------------------------------------
    // Every key typed into the window, before the focused control: the window's function keys
    // (F2, F3, F5, F6, Ctrl+F5, Ctrl+F6, F12, Ctrl+Tab, Ctrl+W), then the keyboard console. True
    // when the key goes no further.
    bool Form_KeyDown(const QKeyEvent &event);
    // Tools > Keyboard Console On: starts the communication, switches the console on when it
    // runs and gives the shown communication window the focus. Off: switches it off.
    void mnuToolsConsoleOn_Click();
    void mnuToolsConsoleOff_Click();

signals:
    // The project changed (at every change, also while it stays modified).
    void projectChanged();
    // The user settled the project's changes: saved them, or gave them up after the save question
    // (New, Open, closing the program), or the project is a fresh one.
    void projectSettled();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // File lists dragged over the documentation box.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayoutControls(QWidget *clientArea);
    void buildSplitters(QWidget *clientArea);
    void splitterDragged(MainWindowLayout::Splitter splitter, int offset);
    // Takes the sizes of the window and of the controls that size themselves into m_layout.
    void measureControls();
    // Puts every control where m_layout has it.
    void applyLayout();
    void buildDocumentationArea(QWidget *clientArea);
    void buildDocumentationTitle(QWidget *clientArea);
    // The lock symbols show while the documentation tab is selected and the area shown.
    void updateLockSymbols();
    void timerLock_Timer();
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildRunMenu();
    void buildToolsMenu();
    void buildHelpMenu();
    void registerToolCommands();
    void buildStatusControls(QWidget *clientArea);
    void statusPanelDoubleClicked(int panel);
    // Overload picture 30 or 31 of the icon set in use in panel 2, or none (0).
    void showOverloadPicture(int number);
    void giveWayToClickLabels();
    void buildRecentFilesMenu(QMenu &file);
    void buildDropTargets();
    void registerProjectCommands();
    void registerOptionsCommands();
    // Save is offered while the project is modified and communication is stopped.
    void updateSaveEnabled();
    void updatePrintEnabled();
    // Runs work with the shown documentation stored back and the project notes shown; shows the
    // same documentation again afterwards.
    void withShownDocumentationStored(const std::function<void()> &work);
    void closeOtherWindows();

    PendingCommandDispatcher m_commands;
    MainWindowLayout::Form m_layout;
    MainWindowLayout::ResizeMemory m_resizeMemory;
    QWidget *m_clientArea = nullptr;
    LayoutSplitter *m_VimgSplitter = nullptr;
    LayoutSplitter *m_HimgSplitter = nullptr;
    LayoutSplitter *m_ScriptImgSplitter = nullptr;
    QLabel *m_lblTitle1 = nullptr;
    QToolButton *m_lblClickShowHideDoc = nullptr;
    QAction *m_mnuShowDocArea = nullptr;
    QAction *m_mnuShowSequenceArea = nullptr;
    QAction *m_mnuFileBar2 = nullptr;
    std::array<QAction *, 4> m_mnuRecentProject {};
    std::unique_ptr<MainWindowCommHost> m_commHost;
    CommWindows *m_commWindows = nullptr;
    SequenceEditor m_editSendSequence;
    SequenceEditor m_editReceiveSequence;
    SequenceListColumn *m_sequenceLists = nullptr;
    QAction *m_mnuFileSave = nullptr;
    QAction *m_mnuFilePrintProject = nullptr;
    QAction *m_mnuFilePrintCommunication = nullptr;
    QTabBar *m_tsTabDocAndScript = nullptr;
    QTextEdit *m_rtfDoc = nullptr;
    QTextDocument *m_rtfNotesHiddenBuffer = nullptr;
    QLabel *m_lblTitle3 = nullptr;
    QToolButton *m_imgLockDoc[3] = {};
    QTimer *m_timerLock = nullptr;
    // Set while the window itself fills rtfDoc: only the user's changes modify the project.
    bool m_fillingDocumentation = false;
    // The sequence whose documentation is shown: (-1, -1) the project notes, (i, -1) send
    // sequence i, (-1, j) receive sequence j; -2 in both: the box belongs to nothing and is not
    // stored back.
    int16_t m_docActionId = -2;
    int16_t m_docEventId = -2;
    bool m_docLocked = true;
    FindDialogState m_findState;
    QPointer<frmFind> m_findDialog;
    bool m_mainLoopStarted = false;
    bool m_nonmodalFindFormVisible = false;
    bool m_displayTooSlowShown = false;
    bool m_projectModified = false;
    bool m_sessionEnding = false;
    StatusBar *m_sbStatusBar = nullptr;
    FlowControlPanel *m_picFlowControl = nullptr;
    QLabel *m_lblClickContentsFilter = nullptr;
    QLabel *m_lblClickExpertSettings = nullptr;
    QLabel *m_lblClickKeyboardConsole = nullptr;
    std::function<double()> m_indicatorClock;
    double m_lastIndicatorRefresh = -1;

    // Menus and keys: the renderer forgets its snapshot marks when a snapshot is armed.
    CommDataRenderer &m_renderer;
    QAction *m_mnuHelpUpgrade = nullptr;

    // Toolbar, menu states and icon sets.
    void buildToolbar(QWidget *clientArea);
    // The window's icons and, on a dense screen, the larger icon set.
    void loadIconsAndToolbar();
    void keepStopCommunicationLast();
    QToolBar *m_tbToolBar = nullptr;
    QAction *m_mnuTopLevelStopCommunication = nullptr;
    std::array<ToolbarIconSet, 2> m_imgToolbarIcons { ToolbarIconSet(ToolbarIcons::designedImageSize[0]),
        ToolbarIconSet(ToolbarIcons::designedImageSize[1]) };
    int m_toolbarIconSet = 0;
};
