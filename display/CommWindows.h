#pragma once

#include "display/CommDataRenderer.h"
#include "display/CommWindowFind.h"
#include "display/CommWindowView.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>

class ClSequence;
class CommWindowsHost;
class QAction;
class QKeyEvent;
class QMenu;
class QStackedWidget;
class QTabBar;

// The four communication windows (ASCII, HEX, Decimal, Binary) with their tab strip, the three
// overlays shown in place of the selected window, the popup menu and the clipboard commands.
// The main window places it and calls copyCommWindowBuffers once per idle pass; while
// communication runs only the selected window follows the data. Controls carry their given
// names (rtfWin_0 .. rtfWin_3, tsTabCommunication, PicCommModeDisabled, picHighspeedLogging,
// picSnapshotMode, mnuRTFPopup and its items). GUI thread only.
class CommWindows : public QWidget, public CommWindowControls
{
    Q_OBJECT

public:
    // Neither is owned; both must outlive the windows.
    CommWindows(CommDataRenderer &renderer, CommWindowsHost &host, QWidget *parent = nullptr);
    ~CommWindows() override;

    // Places the tab strip and the windows, with the panels that can cover them, on the
    // rectangles given in the parent's coordinates.
    void placeControls(const QRect &tabStrip, const QRect &windows);

    CommWindowView *rtfWin(int representation) const { return m_views[representation]; }
    QTabBar *tsTabCommunication() const { return m_tabs; }
    QMenu *mnuRTFPopup() const { return m_popup; }
    // Where the find dialog starts searching: the caret after the user's last click or key.
    int32_t findStartPosition() const { return m_findStartPosition; }
    void setFindStartPosition(int32_t position) { m_findStartPosition = position; }
    // Selects the next match of pattern in the selected window, from the find start position
    // on, and moves that position behind the match. A start the user chose (a click or a key in
    // the window) with no match behind it goes on from the top; behind the last match there is
    // none. When there is none, the position goes back to 0 and the result is false.
    bool findSequence(const ClSequence &pattern);
    // The selected window's selection is the text the last search found (not one the user made).
    bool selectionIsFoundText() const;

    // Empty windows, nothing pending, the load monitor reset (main window load).
    void InitCommWindows();
    // Empty windows and buffers (the Edit menu's clear command, "Clean").
    void ClearCommWindows();
    // Applies the display settings: colours, font, renderer settings; drops pending output.
    void updateAfterOptionsChanged();
    // Once per idle pass: moves pending output into the windows (all of them while stopped,
    // the selected one while running) and handles the overload warning.
    void copyCommWindowBuffers();
    // Shows the selected window or the overlay that replaces it.
    void setCommTabs();
    // Selects the next enabled window (Ctrl+Tab).
    void selectNextCommTab();

    // The selection of the selected window parsed in its representation; true when it holds at
    // least one element (the find dialog).
    bool commWindowGetSelectedSequence(ClSequence &sequence) const;
    void commWindowCut();
    void commWindowCopy();
    void commWindowPaste();
    void commWindowDelete();
    void commWindowSelectAll();
    // Typed text in a stopped window looks like a comment.
    void commWindowApplyDefaultFormat();
    void updateCommPopupMenu(int representation);

    // CommWindowControls: a snapshot trigger empties the windows.
    void emptyWindowControls() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeOverlay(
        const QString &name, const QString &text, const QString &linkName, const QString &link);
    void makePopupMenu();
    void applyFormats(const DisplaySettings &settings);
    int selectedWindow() const;
    CommWindowView *selectedView() const { return m_views[selectedWindow()]; }
    bool rtfWin_KeyDown(CommWindowView *view, QKeyEvent *event);
    void overlayLinkActivated(const QString &link);

    CommDataRenderer &m_renderer;
    CommWindowsHost &m_host;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    std::array<CommWindowView *, 4> m_views {};
    QWidget *m_modeDisabled;
    QWidget *m_highspeedLogging;
    QWidget *m_snapshotMode;
    QMenu *m_popup = nullptr;
    QAction *m_popCut = nullptr;
    QAction *m_popCopy = nullptr;
    QAction *m_popPaste = nullptr;
    QAction *m_popDelete = nullptr;
    CommWindowFormats m_formats;
    int32_t m_findStartPosition = 0;
    // The last match selected by a search, and in which window.
    int m_foundWindow = -1;
    CommWindowFind::Match m_found;
};
