#include "platform/widgets/QtServices.h"

#include "platform/HelpViewer.h"
#include "platform/widgets/FramePlacement.h"
#include "platform/widgets/HelpWindowPlace.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The help window: the page, and Back and Forward through the pages followed in it (also
// Alt+Left and Alt+Right, as in a browser).
class HelpWindow final : public QWidget
{
public:
    explicit HelpWindow(QWidget *owner)
        : QWidget(owner, Qt::Window)
    {
        setObjectName(QStringLiteral("frmHelp"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Tessaline Help"));
        auto *back = new QPushButton(QStringLiteral("< Back"), this);
        back->setObjectName(QStringLiteral("cmdBack"));
        back->setToolTip(QStringLiteral("Back to the page before (Alt+Left)"));
        auto *forward = new QPushButton(QStringLiteral("Forward >"), this);
        forward->setObjectName(QStringLiteral("cmdForward"));
        forward->setToolTip(QStringLiteral("Forward to the next page (Alt+Right)"));
        m_page = new QTextBrowser(this);
        m_page->setObjectName(QStringLiteral("txtHelp"));
        // Web links go to the user's browser; help pages themselves stay local.
        m_page->setOpenExternalLinks(true);
        for (QPushButton *button : { back, forward }) {
            button->setEnabled(false);
            button->setFocusPolicy(Qt::NoFocus);
        }
        connect(back, &QPushButton::clicked, m_page, &QTextBrowser::backward);
        connect(forward, &QPushButton::clicked, m_page, &QTextBrowser::forward);
        connect(m_page, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        connect(m_page, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

        auto *buttons = new QHBoxLayout;
        buttons->addWidget(back);
        buttons->addWidget(forward);
        buttons->addStretch(1);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(m_page, 1);
    }

    QTextBrowser &page() const { return *m_page; }

    // Beside the window the user asked from, where its screen has room, and all on that screen;
    // without such a window in the middle of the primary screen; without a screen where the
    // desktop likes. The help window's frame is taken to be as the asking window's until the
    // desktop tells its own.
    void placeBeside(const QWidget *asking)
    {
        const QScreen *screen = asking != nullptr ? asking->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return;
        const QRect owner = asking != nullptr ? asking->frameGeometry() : QRect();
        const QRect room = screen->availableGeometry();
        const QMargins estimate = asking != nullptr ? FramePlacement::frameMargins(*asking) : QMargins();
        FramePlacement::place(
            *this,
            [this, owner, room](
                const QMargins &frame) { return helpWindowPlace(owner, frame, minimumSizeHint(), room); },
            estimate);
    }

private:
    QTextBrowser *m_page = nullptr;
};

class HelpWindowViewer final : public HelpViewer
{
public:
    bool showTopic(const QString &helpFolder, int32_t topic) override
    {
        const QString page = topicPagePath(helpFolder, topic);
        if (!QFileInfo(page).isFile())
            return false;
        HelpWindow &window = helpWindow();
        window.page().setSearchPaths({ helpFolder });
        window.page().setSource(QUrl::fromLocalFile(page));
        window.show();
        window.raise();
        window.activateWindow();
        return true;
    }

    void closeAll() override
    {
        if (m_window)
            m_window->close();
    }

private:
    // A dialog that waits for its answer blocks every other window: asked from one, the help
    // window belongs to it, so that it can be read and closes with the dialog.
    HelpWindow &helpWindow()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_window && m_window->parentWidget() != modal) {
            m_window->close(); // goes away by itself
            m_window = nullptr;
        }
        if (!m_window) {
            m_window = new HelpWindow(modal);
            m_window->placeBeside(modal != nullptr ? modal : askingWindow());
        }
        return *m_window;
    }

    // The window the user works in: the active one; while none is (a dialog has just gone, and
    // the desktop has not yet given the focus back), the program's main window where it shows.
    static QWidget *askingWindow()
    {
        QWidget *active = QApplication::activeWindow();
        if (active != nullptr && active->isVisible())
            return active;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMainWindow *>(window) != nullptr && window->isVisible()
                && !window->isMinimized())
                return window;
        }
        return nullptr;
    }

    QPointer<HelpWindow> m_window;
};

} // namespace

namespace QtServices {

HelpViewer &helpViewer()
{
    static HelpWindowViewer service;
    return service;
}

} // namespace QtServices
