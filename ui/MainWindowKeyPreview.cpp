#include "ui/MainWindowKeyPreview.h"

#include "ui/frmMain.h"

#include <QApplication>
#include <QKeyEvent>

MainWindowKeyPreview::MainWindowKeyPreview(frmMain &window)
    : QObject(&window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

MainWindowKeyPreview::~MainWindowKeyPreview()
{
    qApp->removeEventFilter(this);
}

bool MainWindowKeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Menu items take their shortcut keys before this: an item that can run gets the key, one
    // that cannot (disabled, or in a disabled menu) leaves it to come here as a key press.
    if (event->type() != QEvent::KeyPress || !typedIntoMainWindow(watched))
        return false;
    return m_window.Form_KeyDown(static_cast<const QKeyEvent &>(*event));
}

bool MainWindowKeyPreview::typedIntoMainWindow(const QObject *watched) const
{
    const auto *widget = qobject_cast<const QWidget *>(watched);
    if (widget == nullptr || widget->window() != &m_window || QApplication::activeModalWidget() != nullptr)
        return false;
    // A key the focused control ignores travels on to its parents; only its first stop counts.
    const QWidget *focus = QApplication::focusWidget();
    return widget == (focus != nullptr ? focus : &m_window);
}
