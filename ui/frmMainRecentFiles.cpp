// The recent projects in the File menu: a separator and four items, hidden until the list has
// entries, and never hidden again while the program runs.

#include "project/settings/RecentFiles.h"
#include "ui/ProjectCommands.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QMenu>

void frmMain::buildRecentFilesMenu(QMenu &file)
{
    m_mnuFileBar2 = file.addSeparator();
    m_mnuFileBar2->setObjectName(QStringLiteral("mnuFileBar2"));
    m_mnuFileBar2->setVisible(false);
    for (int index = 0; index < int(m_mnuRecentProject.size()); ++index) {
        QAction *item = file.addAction(QString());
        item->setObjectName(QStringLiteral("mnuRecentProject_%1").arg(index));
        item->setVisible(false);
        // The entry itself, not the caption, which doubles an "&" in a path.
        connect(item, &QAction::triggered, this,
            [item] { ProjectCommands::openRecentProject(item->data().toString()); });
        m_mnuRecentProject[std::size_t(index)] = item;
    }
}

void frmMain::refreshRecentFilesMenu()
{
    const std::optional<QStringList> entries
        = ProgramSettings::recentFilesMenuEntries(ProgramSettings::RecentListType::Projects);
    if (!entries)
        return;
    m_mnuFileBar2->setVisible(true);
    for (int index = 0; index < entries->size(); ++index) {
        QAction *item = m_mnuRecentProject[std::size_t(index)];
        const QString &entry = (*entries)[index];
        item->setText(QString(entry).replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setData(entry);
        item->setVisible(true);
    }
}
