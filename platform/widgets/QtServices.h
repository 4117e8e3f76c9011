#pragma once

class Beeper;
class BusyPointerService;
class ClipboardService;
class ColorPickerService;
class DesktopService;
class FileDialogService;
class HelpViewer;
class MessageBoxService;
class PrintDialogService;

// The Qt implementations of the platform's services. Code below the windows reaches them only
// through the service interfaces; the program and the widget tests put them in place once the
// QApplication exists. GUI thread only.
namespace QtServices {

MessageBoxService &messageBox();
ClipboardService &clipboard();
DesktopService &desktop();
FileDialogService &fileDialog();
ColorPickerService &colorPicker();
PrintDialogService &printDialog();
Beeper &beeper();
HelpViewer &helpViewer();
BusyPointerService &busyPointer();

// Installs every implementation above as the service in use.
void installAll();

} // namespace QtServices
