// The main window's toolbar and the states of its buttons and menus, its two icon sets and
// their scaling to the screen, and the program's icon on the window.

#include "comm/MdCommunication.h"
#include "display/MdLogFileSettings.h"
#include "platform/widgets/Twips.h"
#include "project/settings/ProgramSettings.h"
#include "ui/ToolbarMenuStates.h"
#include "ui/frmMain.h"
#include "ui/modIconLoader.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>

namespace {

const char *const imageKeyProperty = "imageKey";

// The menu or menu item of that name under the window; menus answer with their title item.
QAction *findMenuAction(const QWidget &window, const QString &name)
{
    if (auto *menu = window.findChild<QMenu *>(name))
        return menu->menuAction();
    return window.findChild<QAction *>(name);
}

} // namespace

void frmMain::buildToolbar(QWidget *clientArea)
{
    m_tbToolBar = new QToolBar(clientArea);
    m_tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_tbToolBar->setMovable(false);
    m_tbToolBar->setFloatable(false);
    m_tbToolBar->setIconSize(QSize(m_imgToolbarIcons[0].imageSize(), m_imgToolbarIcons[0].imageSize()));
    for (const ToolbarMenuStates::ToolbarButton &button : ToolbarMenuStates::toolbarButtons()) {
        const QString key = QLatin1String(button.key);
        auto *action = new QAction(m_tbToolBar);
        action->setObjectName(key);
        action->setText(QLatin1String(button.toolTip));
        action->setToolTip(QLatin1String(button.toolTip));
        action->setProperty(imageKeyProperty, QLatin1String(button.imageKey));
        action->setIcon(m_imgToolbarIcons[0].icon(QLatin1String(button.imageKey)));
        m_tbToolBar->addAction(action);
        if (button.separatorAfter)
            m_tbToolBar->addSeparator();
        // A button's command runs at once, not at the end of the idle pass.
        connect(action, &QAction::triggered, this, [this, key] {
            setPendingCommand(key);
            executeToolbarCommand();
        });
    }
    // Hidden until the first refresh shows one of the two console buttons.
    toolbarButton(QStringLiteral("ConsoleOff"))->setVisible(false);

    m_mnuTopLevelStopCommunication = new QAction(QStringLiteral("Stop Communication  (F6)"), menuBar());
    m_mnuTopLevelStopCommunication->setObjectName(QLatin1String(ToolbarMenuStates::stopCommunicationItem));
    m_mnuTopLevelStopCommunication->setVisible(false);
    connect(m_mnuTopLevelStopCommunication, &QAction::triggered, this, &frmMain::execUserStop);
    menuBar()->addAction(m_mnuTopLevelStopCommunication);
}

QAction *frmMain::toolbarButton(const QString &key) const
{
    return m_tbToolBar->findChild<QAction *>(key, Qt::FindDirectChildrenOnly);
}

void frmMain::loadIconsAndToolbar()
{
    modIconLoader::setWindowIcons(this, QStringLiteral("A00"), true);
    // Dialogs that have no icon of their own show the program's.
    QApplication::setWindowIcon(windowIcon());
    const double twipsPerPixel = pixelsToTwips(1, *this);
    if (ToolbarIcons::iconSetFor(twipsPerPixel) == 1)
        selectToolbarIconSet(1);
}

void frmMain::updateToolbarAndMenus()
{
    const MdCommunication &communication = MdCommunication::current();
    ToolbarMenuStates::ProgramState state;
    state.stopped = communication.communicationStopped();
    state.snapshotArmed = communication.snapshotArmed;
    state.keyboardConsoleOn = communication.keyboardConsoleOn;
    state.logging = MdLogFile::loggingState != 0;
    state.monitoring = ProgramSettings::commSettings.CommType == 1;
    state.projectModified = m_projectModified;

    const auto apply = [](QAction *control, const ToolbarMenuStates::ControlState &wanted) {
        if (control == nullptr)
            return;
        if (wanted.enabled)
            control->setEnabled(*wanted.enabled);
        if (wanted.shown)
            control->setVisible(*wanted.shown);
    };
    for (const ToolbarMenuStates::ControlState &button : ToolbarMenuStates::toolbarStates(state))
        apply(toolbarButton(button.name), button);
    for (const ToolbarMenuStates::ControlState &menu : ToolbarMenuStates::menuStates(state))
        apply(findMenuAction(*this, menu.name), menu);
    keepStopCommunicationLast();
    updateSaveEnabled();
    updatePrintEnabled();
}

// Menus added to the bar after the stop item go before it: it stands alone at the end.
void frmMain::keepStopCommunicationLast()
{
    QMenuBar *bar = menuBar();
    const QList<QAction *> items = bar->actions();
    if (!items.isEmpty() && items.last() != m_mnuTopLevelStopCommunication) {
        bar->removeAction(m_mnuTopLevelStopCommunication);
        bar->addAction(m_mnuTopLevelStopCommunication);
    }
}

void frmMain::selectToolbarIconSet(int index)
{
    m_toolbarIconSet = std::clamp(index, 0, 1);
    // The rebuild gives every button the picture of its key from the new set.
    rescaleToolbarImageLists(m_tbToolBar);
}

void frmMain::rescaleToolbarImageLists(QToolBar *toolbar)
{
    ToolbarIconSet &set = m_imgToolbarIcons[std::size_t(m_toolbarIconSet)];
    // From the set's designed size, so that switching again does not scale twice.
    const int size = ToolbarIcons::rescaledImageSize(
        ToolbarIcons::designedImageSize[std::size_t(m_toolbarIconSet)], pixelsToTwips(1, *this));
    if (size <= 0)
        return;
    set.setImageSize(size);
    for (QAction *button : toolbar->actions()) {
        const QString imageKey = button->property(imageKeyProperty).toString();
        if (!imageKey.isEmpty())
            button->setIcon(set.icon(imageKey));
    }
    toolbar->setIconSize(QSize(size, size));
}

QPixmap frmMain::overloadPicture(int which) const
{
    return m_imgToolbarIcons[std::size_t(m_toolbarIconSet)].picture(
        QLatin1String(ToolbarIcons::overloadImageKeys[std::size_t(std::clamp(which, 0, 1))]));
}
