/*
 * Builds the paths of help pages and keeps the pointer to the viewer in use, with a static viewer
 * that reports failure standing in while it is null.
 */
#include "platform/HelpViewer.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Without the program's windows there is nowhere to show a page.
class NoHelpWindow final : public HelpViewer
{
public:
    bool showTopic(const QString &, int32_t) override { return false; }
    void closeAll() override { }
};

HelpViewer *installedViewer = nullptr;

} // namespace

QString HelpViewer::defaultHelpFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

QString HelpViewer::topicPagePath(const QString &helpFolder, int32_t topic)
{
    // The path is joined without a look at the disk: topic 12 gives the folder, then "/12.html".
    return helpFolder + QLatin1Char('/') + QString::number(topic) + QStringLiteral(".html");
}

HelpViewer &HelpViewer::current()
{
    static NoHelpWindow noWindow;
    return installedViewer ? *installedViewer : noWindow;
}

void HelpViewer::install(HelpViewer *viewer)
{
    installedViewer = viewer;
}
