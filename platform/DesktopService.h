#pragma once

#include <QUrl>

// Hands a link or a local file to the desktop, which opens it in the user's chosen program
// (never through a shell). The program installs the QDesktopServices implementation
// (platform/widgets/QtServices.h); tests install a recording fake; until one is installed nothing
// opens. GUI thread only.
class DesktopService
{
public:
    virtual ~DesktopService() = default;

    // False when the desktop could not open it.
    virtual bool openUrl(const QUrl &url) = 0;

    static DesktopService &current();
    // Non-owning; nullptr restores the desktop that opens nothing.
    static void install(DesktopService *service);
};
