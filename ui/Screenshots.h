#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// Pictures of the program's windows for reviewing them without a screen: with the environment
// variable TESSALINE_SCREENSHOTS naming a folder, the program starts as usual (offscreen,
// typically), draws every modal box or dialog that comes up during start-up into a PNG file and
// answers it as Escape would, then draws the main window, the help window asked from it, the
// screen with the windows where they stand (also for each modal window), and every registered
// dialog, says where the files are, and ends. `./dev screenshots` runs it. GUI thread only.
namespace Screenshots {

using DialogFactory = std::function<std::unique_ptr<QWidget>(QWidget *owner)>;

// The folder asked for; empty when no screenshots were asked for.
QString folder();
bool requested();

// Starts drawing and answering modal windows as they come up.
void start();
// Registers a dialog to be drawn after the main window: built unshown with the main window
// as owner; the file is <name>.png.
void addDialog(const QString &name, DialogFactory factory);
// Draws the main window and the registered dialogs, prints the files written, and sets the
// quit flag so the main loop ends at once.
void takeAndQuit(QWidget &mainWindow);

} // namespace Screenshots
