#pragma once

#include <QString>
#include <cstdint>

// The program's help: one HTML page per topic number, "<topic>.html" in a help folder beside
// the program, shown in the program's own help window (links between pages work offline; a
// page runs no script and loads nothing from the network). The program installs that window
// (platform/widgets/QtServices.h); tests install a recording fake; until one is installed no page
// is shown. GUI thread only.
class HelpViewer
{
public:
    virtual ~HelpViewer() = default;

    // The help folder beside the program: its folder, then "help".
    static QString defaultHelpFolder();
    // The page of a topic in a help folder.
    static QString topicPagePath(const QString &helpFolder, int32_t topic);

    // Shows the topic's page; false, with nothing shown, when the folder holds no page for it.
    virtual bool showTopic(const QString &helpFolder, int32_t topic) = 0;
    // Closes every help window; nothing when none is open.
    virtual void closeAll() = 0;

    static HelpViewer &current();
    // Non-owning; nullptr restores the viewer that shows nothing.
    static void install(HelpViewer *viewer);
};
