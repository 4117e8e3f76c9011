#pragma once

#include <QIcon>
#include <QString>

class QWidget;

// The program's icon on its windows: drawn from the named picture in the sizes the desktop
// shows (16 and 32 pixels for title bars and task switchers, 48 and 64 for larger views).
namespace modIconLoader {

// The named picture in all those sizes; a null icon when there is no such picture.
QIcon programIcon(const QString &resourceName);

// Gives window the icon, and first its top owner (the window at the end of its chain of parent
// windows, the window itself when it has none) when includeTopOwner is set. A name without a
// picture clears their icons; nothing is reported.
void setWindowIcons(QWidget *window, const QString &resourceName, bool includeTopOwner);

} // namespace modIconLoader
