// The help pages beside the program against the topics the program shows: every topic has its
// page, the pages' links lead to pages that exist, the contents page leads to every topic, and
// no code opens help by a number that is not in the table.

#include "platform/HelpTopics.h"
#include "platform/HelpViewer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The pages a page links to, without anchors; web links are left out.
QStringList localLinks(const QString &page)
{
    QStringList links;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+)[^\"]*\""));
    for (const QRegularExpressionMatch &match : href.globalMatch(page))
        links.append(match.captured(1));
    return links;
}

} // namespace

TEST(HelpTopics, everyTopicHasItsPageBesideTheProgram)
{
    const QString folder = HelpViewer::defaultHelpFolder();
    for (const int32_t topic : HelpTopics::all) {
        const QString page = HelpViewer::topicPagePath(folder, topic);
        EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
        EXPECT_TRUE(readAll(page).contains(QStringLiteral("<h1>"))) << page.toStdString();
    }
}

TEST(HelpTopics, linksLeadToPagesThatExistAndTheContentsToEveryTopic)
{
    const QDir folder(HelpViewer::defaultHelpFolder());
    const QStringList pages = folder.entryList({ QStringLiteral("*.html") }, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    for (const QString &page : pages) {
        for (const QString &link : localLinks(readAll(folder.filePath(page))))
            EXPECT_TRUE(folder.exists(link)) << page.toStdString() << " -> " << link.toStdString();
    }

    const QStringList fromContents
        = localLinks(readAll(HelpViewer::topicPagePath(folder.path(), HelpTopics::contents)));
    for (const int32_t topic : HelpTopics::all) {
        if (topic != HelpTopics::contents) {
            EXPECT_TRUE(fromContents.contains(QStringLiteral("%1.html").arg(topic))) << topic;
        }
    }
}

// A topic given as a plain number would escape the table and so the check of its page.
TEST(HelpTopics, codeTakesEveryTopicNumberFromTheTable)
{
    static const QRegularExpression literalTopic(
        QStringLiteral("(\\w*[Tt]opic\\w*\\s*(\\[[^\\]]*\\])?\\s*=\\s*\\{?\\s*[1-9]\\d*)"
                       "|(showHelp\\s*\\([^;]*,\\s*[1-9]\\d*\\s*\\))"
                       "|(showHelpTopic\\s*\\(\\s*[1-9])"));
    const QString tableFile = QStringLiteral("platform/HelpTopics.h");
    int filesRead = 0;
    QStringList found;
    for (const char *folder :
        { "platform", "binding", "sequence", "comm", "display", "project", "editors", "ui" }) {
        QDirIterator files(QStringLiteral(TESS_SOURCE_DIR "/") + QLatin1String(folder),
            { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = QDir(QStringLiteral(TESS_SOURCE_DIR)).relativeFilePath(path);
            ++filesRead;
            if (relative == tableFile)
                continue;
            for (const QRegularExpressionMatch &match : literalTopic.globalMatch(readAll(path)))
                found.append(relative + QStringLiteral(": ") + match.captured(0));
        }
    }
    EXPECT_GT(filesRead, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
