#include "platform/widgets/QtServices.h"

#include "platform/HelpViewer.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {

class HelpWindowViewer final : public HelpViewer
{
public:
    bool showTopic(const QString &helpFolder, int32_t topic) override
    {
        const QString page = topicPagePath(helpFolder, topic);
        if (!QFileInfo(page).isFile())
            return false;
        QTextBrowser &window = helpWindow();
        window.setSearchPaths({ helpFolder });
        window.setSource(QUrl::fromLocalFile(page));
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
    QTextBrowser &helpWindow()
    {
        if (!m_window) {
            m_window = new QTextBrowser;
            m_window->setObjectName(QStringLiteral("frmHelp"));
            m_window->setAttribute(Qt::WA_DeleteOnClose);
            m_window->setWindowTitle(QStringLiteral("Tessaline Help"));
            // Web links go to the user's browser; help pages themselves stay local.
            m_window->setOpenExternalLinks(true);
            m_window->resize(720, 560);
        }
        return *m_window;
    }

    QPointer<QTextBrowser> m_window;
};

} // namespace

namespace QtServices {

HelpViewer &helpViewer()
{
    static HelpWindowViewer service;
    return service;
}

} // namespace QtServices
