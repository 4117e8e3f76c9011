/*
 * Grabs widgets into PNG files and remembers the paths of those written. The timer begun by start
 * looks for modal windows, pictures each new one and rejects it if it is a dialog, so that the
 * code waiting for the answer goes on. takeAndQuit then pictures the main window, the help and the
 * registered dialogs in turn, prints the list and asks the main loop to end. Dialogs must be
 * registered before that call to be drawn.
 */
#include "ui/Screenshots.h"

#include "comm/MdMain.h"
#include "platform/HelpTopics.h"
#include "platform/HelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <vector>

namespace Screenshots {
namespace {

struct Registered
{
    QString name;
    DialogFactory factory;
};

// Built on first use, so addDialog also works while other static objects are still being set up.
std::vector<Registered> &registeredDialogs()
{
    static std::vector<Registered> dialogs;
    return dialogs;
}

QStringList &writtenFiles()
{
    static QStringList files;
    return files;
}

// Several rounds, because handling one event (a show, a layout) can post others. A round ends
// early when nothing is pending and otherwise takes no new event after 20 ms.
void settle()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void save(const QPixmap &picture, const QString &name)
{
    const QString path = QDir(folder()).filePath(name + QStringLiteral(".png"));
    // A picture that could not be saved stays out of the printed list.
    if (picture.save(path))
        writtenFiles().append(path);
}

void save(QWidget &window, const QString &name)
{
    save(window.grab(), name);
}

// The screen as the user sees it: every window shown at its place, its frame a plain border
// (the offscreen platform draws none), the main window below the others.
void saveScreen(const QString &name)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QList<QWidget *> shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (qobject_cast<QMainWindow *>(window) != nullptr)
            shown.prepend(window);
        else
            shown.append(window);
    }
    QPixmap picture(screen->geometry().size());
    picture.fill(QColor(0x40, 0x40, 0x40));
    QPainter painter(&picture);
    // Windows are placed in desktop coordinates, the picture starts at 0,0: on a screen whose
    // corner is at 1920,0 a window at 2000,50 is drawn at 80,50.
    painter.translate(-screen->geometry().topLeft());
    for (QWidget *window : shown) {
        // The frame's rectangle goes first and the contents over it, which leaves just the border
        // showing.
        painter.fillRect(window->frameGeometry(), QColor(0x20, 0x50, 0x90));
        painter.drawPixmap(window->geometry().topLeft(), window->grab());
    }
    painter.end();
    save(picture, name);
}

// A modal window blocks start-up until answered: draw it, then answer it as Escape would.
void drawAndAnswerModal()
{
    // The pointer turns null when the window is destroyed, so a later window at the same address
    // is not taken for one already drawn.
    static QPointer<QWidget> lastDrawn;
    static int count = 0;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == lastDrawn)
        return;
    lastDrawn = modal;
    const QString name = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                       : modal->objectName();
    // The count keeps windows of the same name apart: a first box named frmAsk gives
    // modal-1-frmAsk.png and screen-modal-1-frmAsk.png.
    const QString picture = QStringLiteral("modal-%1-%2").arg(++count).arg(name);
    save(*modal, picture);
    saveScreen(QStringLiteral("screen-") + picture);
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}

} // namespace

QString folder()
{
    return qEnvironmentVariable("TESSALINE_SCREENSHOTS");
}

bool requested()
{
    return !folder().isEmpty();
}

void start()
{
    QDir().mkpath(folder());
    auto *timer = new QTimer(qApp);
    // A dialog's own event loop runs timers too, which is how a box that blocks start-up is
    // reached.
    QObject::connect(timer, &QTimer::timeout, &drawAndAnswerModal);
    timer->start(50);
}

void addDialog(const QString &name, DialogFactory factory)
{
    registeredDialogs().push_back({ name, std::move(factory) });
}

void takeAndQuit(QWidget &mainWindow)
{
    QDir().mkpath(folder());
    settle();
    save(mainWindow, mainWindow.objectName());
    // The help asked from the main window, and the screen with both where they stand.
    MdMain &main = MdMain::current();
    main.showHelp(MdMain::helpContext, HelpTopics::contents);
    settle();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmHelp") && window->isVisible())
            save(*window, window->objectName());
    }
    saveScreen(QStringLiteral("screen"));
    HelpViewer::current().closeAll();
    for (const Registered &dialog : registeredDialogs()) {
        // Owned here, so each dialog is gone before the next one is built.
        std::unique_ptr<QWidget> window = dialog.factory(&mainWindow);
        window->show();
        settle();
        save(*window, dialog.name);
    }
    QTextStream out(stdout);
    out << "Screenshots in " << QDir(folder()).absolutePath() << ":\n";
    for (const QString &file : writtenFiles())
        out << "  " << QFileInfo(file).fileName() << '\n';
    main.quitRequested = true;
}

} // namespace Screenshots
