// Project and notes files dropped on the main window: the window itself takes them, also
// through the controls that take no drops of their own (lists, titles, splitters, the
// receive-only panel); the documentation box reports a copy for any file list; the
// communication windows take no drops at all (they refuse every drag themselves).

#include "project/ProjectLifeCycle.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTextEdit>
#include <QUrl>

namespace {

bool isFileList(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return static_cast<const QDropEvent &>(event).mimeData()->hasUrls();
    default:
        return false;
    }
}

} // namespace

void frmMain::buildDropTargets()
{
    setAcceptDrops(true);
    // The documentation box takes drags itself; a file list over it is decided here instead.
    m_rtfDoc->viewport()->installEventFilter(this);
}

bool frmMain::findDroppedProjectFile(const QMimeData *data, QString &path, ArgumentKind &kind) const
{
    // Nothing is dropped while a modal dialog is open.
    if (!isEnabled() || QApplication::activeModalWidget() != nullptr || data == nullptr)
        return false;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString file = url.toLocalFile();
        const ArgumentKind fileKind = MdMain::classifyArgument(file);
        if (fileKind == ArgumentKind::projectFile || fileKind == ArgumentKind::notesFile) {
            path = file;
            kind = fileKind;
            return true;
        }
    }
    return false;
}

void frmMain::checkDragOver(QDropEvent &event) const
{
    QString path;
    ArgumentKind kind;
    if (findDroppedProjectFile(event.mimeData(), path, kind)) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

void frmMain::handleDrop(QDropEvent &event)
{
    event.setDropAction(Qt::CopyAction);
    event.accept();
    QString path;
    ArgumentKind kind;
    if (!findDroppedProjectFile(event.mimeData(), path, kind) || !VerifyIfSaveActualProject())
        return;
    // Opening replaces the lists and the channels' settings: not under a running communication.
    execUserStop();
    if (kind == ArgumentKind::notesFile)
        ProgramSettings::openProjectNotes(path);
    else
        ProgramSettings::openProject(path, true, false);
}

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    checkDragOver(*event);
}

void frmMain::dragMoveEvent(QDragMoveEvent *event)
{
    checkDragOver(*event);
}

void frmMain::dropEvent(QDropEvent *event)
{
    handleDrop(*event);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (!isFileList(*event) || watched != m_rtfDoc->viewport())
        return QMainWindow::eventFilter(watched, event);
    // A copy for any file list; only project and notes files do something.
    auto &drop = static_cast<QDropEvent &>(*event);
    if (event->type() == QEvent::Drop)
        handleDrop(drop);
    else
        checkDragOver(drop);
    drop.setDropAction(Qt::CopyAction);
    drop.accept();
    return true;
}
