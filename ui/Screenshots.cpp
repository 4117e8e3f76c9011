#include "ui/Screenshots.h"

#include "comm/MdMain.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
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

void settle()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void save(QWidget &window, const QString &name)
{
    const QString path = QDir(folder()).filePath(name + QStringLiteral(".png"));
    if (window.grab().save(path))
        writtenFiles().append(path);
}

// A modal window blocks start-up until answered: draw it, then answer it as Escape would.
void drawAndAnswerModal()
{
    static QPointer<QWidget> lastDrawn;
    static int count = 0;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == lastDrawn)
        return;
    lastDrawn = modal;
    const QString name = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                       : modal->objectName();
    save(*modal, QStringLiteral("modal-%1-%2").arg(++count).arg(name));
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
    for (const Registered &dialog : registeredDialogs()) {
        std::unique_ptr<QWidget> window = dialog.factory(&mainWindow);
        window->show();
        settle();
        save(*window, dialog.name);
    }
    QTextStream out(stdout);
    out << "Screenshots in " << QDir(folder()).absolutePath() << ":\n";
    for (const QString &file : writtenFiles())
        out << "  " << QFileInfo(file).fileName() << '\n';
    MdMain::current().quitRequested = true;
}

} // namespace Screenshots
