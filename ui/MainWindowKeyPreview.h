#pragma once

#include <QObject>

class frmMain;
class QWidget;

// Lets the main window see every key typed into it before the focused control does: an
// application event filter that looks only at keys of the main window's own controls, so keys
// typed into another window (a dialog, the find window, a popup menu) or while a modal dialog is
// open never reach the window's key table or the keyboard console. Each key press is seen once,
// at the control that has the focus. GUI thread only.
class MainWindowKeyPreview final : public QObject
{
public:
    // Installs itself on the application for as long as it lives; a child of the window.
    explicit MainWindowKeyPreview(frmMain &window);
    ~MainWindowKeyPreview() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool typedIntoMainWindow(const QObject *watched) const;

    frmMain &m_window;
};
